/*
 * Creates the date warp dialog on first use, and on OK moves the session's reference date to the
 * date picked in it.
 */
#include "platform/qt/window_placement.h"
#include "ui/dialogs/date_warp_dialog.h"
#include "ui/main/main_window.h"

namespace lumivo {

TForm3& TForm1::form3() {
    if (Form3 == nullptr) {
        Form3 = new TForm3(dialogs_, this);
    }
    return *Form3;
}

// Moves the reference date through the date warp dialog.
void TForm1::Warp1Click() {
    TForm3& dialog = form3();
    MoveOnScreen(dialog, OffsetPoint(frameGeometry().topLeft(), 14, 100), this);
    dialog.prepare(session_.CurrentDate());
    // A cancelled dialog leaves the session as it was; only OK warps the reference date.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    session_.warpTo(dialog.pickedDate());
}

}  // namespace lumivo
