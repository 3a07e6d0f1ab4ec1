// The whole program text. The box shows the whole text; a paged box adds its hidden pages here.
#include "text/program_text.h"
#include "core/workbench.h"

QString wholeProgramText(Workbench& wb) {
    return wb.f.TFX->text();
}
