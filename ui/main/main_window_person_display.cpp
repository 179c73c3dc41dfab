// The person display and the day-number spinner of the main window.
#include <QLabel>
#include <QPushButton>

#include "calendar/birthday.h"
#include "calendar/day_number_entry.h"
#include "calendar/number_text.h"
#include "calendar/person_texts.h"
#include "platform/qt/text_bridge.h"
#include "ui/main/main_window.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/up_down.h"

namespace lumivo {
namespace {

constexpr char kEnter = 13;

}  // namespace

void TForm1::Button1Click(QObject* sender) {
    ShowPerson(sender->property("tag").toInt());
}

void TForm1::ShowPerson(int row) {
    // Everything is computed before the display changes, so a rejected birthday leaves it as
    // it was.
    const PersonTexts texts =
        DescribePerson(state_.StringGrid1.cell(row, PersonTable::kBirthday),
                       state_.StringGrid1.cell(row, PersonTable::kSign), state_.CurrentDate);
    state_.Birthday = texts.birthday;
    state_.DaysLived = texts.daysLived;
    state_.age = texts.age;
    SpeedButton2->setText(ToQString(texts.referenceLine));
    const std::string caption = FromQString(PersonButtons[row]->text());
    setSpeedButton3Caption(ToQString(caption + BirthdayLineJoiner() + texts.birthdayDate));
    Label1->setText(ToQString(texts.animalAndSign));
    Label2->setText(ToQString(texts.dayCount));
    RadioGroup1->setEnabled(true);
    RadioGroup1->setItemIndex(1);
    Edit1->setEnabled(true);
    setFieldColour(true);
    Edit1->setText(ToQString(texts.dayNumberField));
    UpDown1->setEnabled(true);
    Label3->clear();
    setSpeedButton1Caption(QString());
    SpeedButton3->setEnabled(true);
}

void TForm1::RadioGroup1Click() {
    UpDown1->setIncrement(
        ParseInteger(FromQString(RadioGroup1->itemText(RadioGroup1->itemIndex()))));
}

void TForm1::UpDown1Click() {
    ShowDayNumberDate();
}

void TForm1::ShowDayNumberDate() {
    const std::int32_t n = UpDown1->position();
    const DayNumberTexts texts = DescribeDayNumber(state_.Birthday, n, state_.CurrentDate);
    state_.age = texts.age;
    Edit1->setText(ToQString(texts.field));
    Label3->setText(ToQString(texts.ageLabel));
    setSpeedButton1Caption(ToQString(texts.dateLine));
    Edit1->end(false);
}

void TForm1::Edit1KeyPress(char& key) {
    if (key != kEnter) {
        return;
    }
    key = 0;
    const auto resetToDaysLived = [this] {
        UpDown1->setPosition(state_.DaysLived);
        Edit1->setText(ToQString(IntegerText(state_.DaysLived)));
        Label3->clear();
        setSpeedButton1Caption(QString());
    };

    // UTF-8 keeps every ASCII digit and turns no other character into one.
    const DayNumberEntry entry = ReadDayNumberEntry(Edit1->text().toStdString());
    switch (entry.outcome) {
        case DayNumberEntry::Outcome::kNotANumber:
            dialogs_.plainMessage(this, entry.message());
            resetToDaysLived();
            return;
        case DayNumberEntry::Outcome::kFirstDay:
            UpDown1->setPosition(entry.day);
            Edit1->setText(ToQString(IntegerText(entry.day)));
            Label3->clear();
            setSpeedButton1Caption(QString());
            break;
        case DayNumberEntry::Outcome::kOutOfRange:
            dialogs_.plainMessage(this, entry.message());
            resetToDaysLived();
            break;
        case DayNumberEntry::Outcome::kAsTyped:
            break;  // the spinner reads the field as it stands
    }
    ShowDayNumberDate();
}

}  // namespace lumivo
