// The window follows the computer's date from one day to the next.
#include "ui/dialogs/anniversary_window.h"
#include "ui/dialogs/date_warp_dialog.h"
#include "ui/main/main_window.h"

namespace lumivo {

void TForm1::followToday() {
    if (session_.followToday() && Form4 != nullptr) {
        Form4->followReferenceDate(session_.CurrentDate());
    }
    if (Form3 != nullptr) {
        Form3->followToday();
    }
}

}  // namespace lumivo
