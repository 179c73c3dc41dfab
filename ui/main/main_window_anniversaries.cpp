#include "table/person_table.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/main_window.h"

namespace lumivo {

TForm4& TForm1::form4() {
    if (Form4 == nullptr) {
        Form4 = new TForm4(dialogs_, this);
        Form4->setStartFolder(session_.files().dialogFolder, session_.files().installed);
    }
    return *Form4;
}

// Shows the coming year's anniversaries of the working table from the reference date. A rejected
// birthday ends the command before the window is shown.
void TForm1::Event1Click() {
    TForm4& window = form4();
    window.setFiles(session_.files().program, session_.CurrentFile());
    window.fillAnniversaries(PersonsOf(session_.StringGrid1(), session_.PersonCount()),
                             session_.CurrentDate());
    window.exec();
}

}  // namespace lumivo
