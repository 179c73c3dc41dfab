// The help menu's commands: the help page and the About box.
#include <string>

#include "platform/desktop/help_page.h"
#include "platform/program/app_error.h"
#include "platform/qt/window_placement.h"
#include "ui/dialogs/about_box.h"
#include "ui/main/main_window.h"

namespace lumivo {

void TForm1::ProgramHelp1Click() {
    // An opener that fails later is reported as this command's error would be.
    OpenHelpPage(session_.files().helpPage, this, [this](const std::string& message) {
        runCommand([&message] { throw AppError(message); });
    });
}

TAboutBox& TForm1::aboutBox() {
    if (AboutBox == nullptr) {
        AboutBox = new TAboutBox(this);
    }
    return *AboutBox;
}

void TForm1::About1Click() {
    TAboutBox& box = aboutBox();
    MoveOnScreen(box, OffsetPoint(pos(), 12, 48), this);
    box.exec();
}

}  // namespace lumivo
