// Recording a finished transfer: text kinds by the destination of CmCnt item 1, a text file
// under its sanitised name in the receive folder, binary transfer text kept there too.
#pragma once
#include <QString>

class Workbench;

// Records what the receive machine holds; true when it was one of the control messages
// (shown only: never recorded, never a HLT release).
bool recordTransfer(Workbench& wb);
// A void binary transfer (its end came without "Z|*|", or nothing came after the header):
// what arrived is kept as transfer text in the receive folder ("BFTmp.Bnr.txt", never
// replacing a file). The path, or empty when there is nothing to keep.
QString keepVoidTransfer(Workbench& wb);
