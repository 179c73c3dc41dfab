/*
 * Shows the about box modally, placed at an offset from the main window, but only once it has been
 * created.
 */
#include "platform/qt/window_placement.h"
#include "ui/dialogs/about_box.h"
#include "ui/main/form1.h"

namespace lumivo {

void TForm1::About1Click() {
    if (AboutBox == nullptr) {
        return;
    }
    MoveOnScreen(*AboutBox, OffsetPoint(pos(), 12, 48), this);
    AboutBox->exec();
}

}  // namespace lumivo
