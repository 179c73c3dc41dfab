#include <string>

#include "calendar/blank_text.h"
#include "platform/text/cp932.h"
#include "ui/dialogs/birthday_settings_dialog.h"
#include "ui/main/main_window.h"

namespace lumivo {

TForm2& TForm1::form2() {
    if (Form2 == nullptr) {
        Form2 = new TForm2(dialogs_, this);
        // An edit counts even when the dialog is cancelled later.
        connect(Form2, &TForm2::tableEdited, this, [this] { session_.noteTableEdited(); });
    }
    return *Form2;
}

// Edits a copy of the working table in the birthday settings dialog and takes it back on OK.
void TForm1::Setting1Click() {
    static const std::string kSignTitle = Sjis("星座");
    PersonTable edited = session_.StringGrid1();
    if (IsBlankCell(edited.cell(0, PersonTable::kSign))) {
        edited.setCell(0, PersonTable::kSign, kSignTitle);
    }
    TForm2& dialog = form2();
    dialog.setTable(edited);
    dialog.setSamples(session_.StringGrid2());
    dialog.centreOver(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;  // the working table stays; Modified keeps what the dialog's edits set
    }
    session_.takeEditedTable(dialog.table());
}

}  // namespace lumivo
