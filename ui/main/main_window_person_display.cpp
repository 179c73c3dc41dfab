// The person display and the day-number spinner of the main window.
#include "ui/main/main_window.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"

namespace lumivo {
namespace {

// The carriage-return code that the Enter key delivers to Edit1KeyPress.
constexpr char kEnter = 13;

}  // namespace

void TForm1::Button1Click(QObject* sender) {
    // A sender without a "tag" property gives an invalid QVariant, whose toInt() is 0, so row 0 is
    // shown.
    ShowPerson(sender->property("tag").toInt());
}

void TForm1::ShowPerson(int row) {
    session_.showPerson(row);
}

void TForm1::RadioGroup1Click() {
    session_.chooseStep(RadioGroup1->itemIndex());
}

void TForm1::UpDown1Click(int direction) {
    // The session steps before showSession so that the new day number is on screen before the
    // caret moves.
    session_.stepDayNumber(direction);
    showSession();
    Edit1->end(false);
}

void TForm1::Edit1KeyPress(char& key) {
    // Only Enter commits the typed day text; every other key passes through unchanged.
    if (key != kEnter) {
        return;
    }
    key = 0;
    session_.enterDayText();
    showSession();
    Edit1->end(false);
}

}  // namespace lumivo
