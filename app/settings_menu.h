// The commands of the "InitialSetting(&I)" menu and of Edit › "Setting  (&Q)": show,
// apply, reload and record the settings, edit the settings file, clear the memories, and
// the editor and redraw choices. Each is a plain function run under its guard by the menu
// table (app/menu_table.cpp); none tests a guard itself.
#pragma once

class Workbench;

void SetShwPctr(Workbench& wb);      // "Current Set  Display (PctrBx) (&V)"    Shift+F11
void SetShwDtTxt(Workbench& wb);     // "Current Set  Display (DtTxtBx) (&D)"   Shift+F12
void INIFNew(Workbench& wb);         // "Initialize on INIFile  (&N)"           Ctrl+N
void TxtMClear(Workbench& wb);       // "TextMemory   (   TxtM 0--3 )     Clear  (&T)"
void BnryMClear(Workbench& wb);      // "BinaryMemory ( BnryM 0--3 )     Clear  (&B)"
void INIFRc(Workbench& wb);          // "Current Set   INIFile Record (&R)"
void INIFEd(Workbench& wb);          // "INIFile  Edit (&I)"                    Ctrl+I
void setSettingsEditor(Workbench& wb, int iniEd);   // "OuterEditor (&0)", "TextBox (&1)"
void setPictureRedraw(Workbench& wb, int pctrR);    // "OFF (&0)", "ON   (&1)"
