// The person display and the day-number spinner of the main window.
#include <QLabel>
#include <QPushButton>

#include "calendar/birthday.h"
#include "calendar/number_text.h"
#include "calendar/person_texts.h"
#include "platform/app_error.h"
#include "platform/cp932.h"
#include "platform/qt/text_bridge.h"
#include "ui/main/main_window.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/up_down.h"

namespace lumivo {
namespace {

constexpr char kEnter = 13;

// The field's digits "0".."9" in order (separators, full-width digits and the rest dropped);
// "0" when there are none.
std::string AsciiDigits(const QString& text) {
    std::string digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += static_cast<char>(c.unicode());
        }
    }
    return digits.empty() ? std::string("0") : digits;
}

}  // namespace

void TForm1::Button1Click(QObject* sender) {
    ShowPerson(sender->property("tag").toInt());
}

void TForm1::ShowPerson(int row) {
    // Everything is computed before the display changes, so a rejected birthday leaves it as
    // it was.
    const PersonTexts texts =
        DescribePerson(StringGrid1.cell(row, PersonTable::kBirthday),
                       StringGrid1.cell(row, PersonTable::kSign), CurrentDate);
    Birthday = texts.birthday;
    DaysLived = texts.daysLived;
    age = texts.age;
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
    const DayNumberTexts texts = DescribeDayNumber(Birthday, n, CurrentDate);
    age = ComputeAge(Birthday, DateOfDay(Birthday, n));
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
    static const std::string notANumber = Sjis("日数は1～32767 の数値で指定して下さい");
    static const std::string outOfRange = Sjis("日数は1～32767 の範囲で指定して下さい");
    const auto resetToDaysLived = [this] {
        UpDown1->setPosition(DaysLived);
        Edit1->setText(ToQString(IntegerText(DaysLived)));
        Label3->clear();
        setSpeedButton1Caption(QString());
    };

    std::int32_t value = 0;
    try {
        value = ParseInteger(AsciiDigits(Edit1->text()));
    } catch (const EConvertError&) {
        dialogs.plainMessage(this, notANumber);
        resetToDaysLived();
        return;
    }
    if (value <= 0) {
        UpDown1->setPosition(1);
        Edit1->setText(QStringLiteral("1"));
        Label3->clear();
        setSpeedButton1Caption(QString());
    } else if (value > 32767) {
        dialogs.plainMessage(this, outOfRange);
        resetToDaysLived();
    }
    ShowDayNumberDate();
}

}  // namespace lumivo
