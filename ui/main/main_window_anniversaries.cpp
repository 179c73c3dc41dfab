#include "ui/dialogs/anniversary_window.h"
#include "ui/main/main_window.h"

namespace lumivo {

TForm4& TForm1::form4() {
    if (Form4 == nullptr) {
        Form4 = new TForm4(dialogs_, session_.anniversaries(), this);
    }
    return *Form4;
}

void TForm1::showAnniversaryWindow() {
    TForm4& window = form4();
    window.draw();
    window.exec();
}

// Shows the coming year's anniversaries of the working table from the reference date. A rejected
// birthday ends the command before the window is shown.
void TForm1::Event1Click() {
    session_.makeAnniversaryList();
    showAnniversaryWindow();
}

}  // namespace lumivo
