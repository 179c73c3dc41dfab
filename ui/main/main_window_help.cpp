// The help menu's commands: the help page and the About box.
#include "platform/qt/help_page.h"
#include "platform/qt/window_placement.h"
#include "ui/dialogs/about_box.h"
#include "ui/main/main_window.h"

namespace lumivo {

void TForm1::ProgramHelp1Click() {
    OpenHelpPage(locations_.helpPage);
}

void TForm1::About1Click() {
    if (AboutBox == nullptr) {
        return;
    }
    MoveOnScreen(*AboutBox, OffsetPoint(pos(), 12, 48), this);
    AboutBox->exec();
}

}  // namespace lumivo
