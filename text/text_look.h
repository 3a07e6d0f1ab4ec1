// The look of the program box from the Text and Edit menus: the font, text-colour and
// background dialogs (put on TFX and BxTxD, current values only), and the preview of the
// per-row print fonts ("FontChange Verify").
#pragma once

class Workbench;

// "Font ,  Type ,  Size": from TFnNm, TFnSz and TFnOt; the text colour stays TFClr.
void TFnt_Click(Workbench& wb);
// "Font Collar": TFClr. "Background Collar": TBClr (the dialog starts from white).
void TFClr_Click(Workbench& wb);
void TBClr_Click(Workbench& wb);
// "FontChange Verify": each row of TFX printed in the picture box in its row font; without
// "#PrFSE" / "#PrFnt" only " #PrFSE, #PrFnt  Execute". The fonts return to their initial values.
void FntChngVrfy_Click(Workbench& wb);
