// Recording a finished transfer: text kinds by the destination of CmCnt item 1, a text file
// under its sanitised name in the receive folder, binary transfer text kept there too.
#pragma once

class Workbench;

// Records what the receive machine holds; true when it was one of the control messages
// (shown only: never recorded, never a HLT release).
bool recordTransfer(Workbench& wb);
