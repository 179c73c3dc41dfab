#include <string>

#include "calendar/blank_text.h"
#include "platform/cp932.h"
#include "ui/dialogs/birthday_settings_dialog.h"
#include "ui/main/main_window.h"

namespace lumivo {

// Edits a copy of the working table in the birthday settings dialog and takes it back on OK.
void TForm1::Setting1Click() {
    if (Form2 == nullptr) {
        return;
    }
    static const std::string kSignTitle = Sjis("星座");
    PersonTable edited = state_.StringGrid1;
    if (IsBlankCell(edited.cell(0, PersonTable::kSign))) {
        edited.setCell(0, PersonTable::kSign, kSignTitle);
    }
    Form2->setTable(edited);
    Form2->setSampleSource([this] { return state_.StringGrid2; });
    Form2->setModifiedHandler([this] { state_.Modified = true; });
    Form2->centreOver(this);
    if (Form2->exec() != QDialog::Accepted) {
        return;  // the working table stays; Modified keeps what the dialog set
    }
    state_.takeEditedTable(Form2->table(), [this] { RebuildPersons(); });
    showCaption();
}

}  // namespace lumivo
