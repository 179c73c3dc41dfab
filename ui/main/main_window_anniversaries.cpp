#include "table/person_table.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/main_window.h"

namespace lumivo {

// Shows the coming year's anniversaries of the working table from the reference date. A rejected
// birthday ends the command before the window is shown.
void TForm1::Event1Click() {
    if (Form4 == nullptr) {
        return;
    }
    Form4->setFiles(locations_.program, state_.CurrentFile);
    Form4->fillAnniversaries(PersonsOf(state_.StringGrid1, state_.PersonCount), state_.CurrentDate);
    Form4->exec();
}

}  // namespace lumivo
