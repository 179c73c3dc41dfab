// The window follows the computer's date from one day to the next.
#include "ui/dialogs/anniversary_window.h"
#include "ui/dialogs/date_warp_dialog.h"
#include "ui/main/main_window.h"

namespace lumivo {

// Run as a command, which draws the main window afterwards.
void TForm1::followToday() {
    if (session_.followToday() && Form4 != nullptr) {
        Form4->draw();
    }
    if (Form3 != nullptr) {
        Form3->followToday();
    }
}

}  // namespace lumivo
