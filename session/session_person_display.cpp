// The person buttons, the person display and the day number of the session.
#include <algorithm>
#include <optional>

#include "calendar/date_text_settings.h"
#include "calendar/day_number_entry.h"
#include "calendar/number_text.h"
#include "calendar/person_texts.h"
#include "platform/text/cp932.h"
#include "session/day_field.h"
#include "session/session.h"
#include "table/birthday_check.h"
#include "table/compact.h"

namespace lumivo {
namespace {

// The steps of the step choice, in the order of its items.
constexpr int kSteps[] = {100, 10, 1};

std::int32_t ClampToDayNumber(long long n) {
    return static_cast<std::int32_t>(std::clamp<long long>(n, kFirstDayNumber, kLastDayNumber));
}

const std::string& EndCaption() {
    static const std::string caption = Sjis("終了(&E)");
    return caption;
}

}  // namespace

void Session::rebuildPersons() {
    view_.personButtonsShown = 0;
    PersonCount_ =
        Compact(StringGrid1_, StringGrid2_, [this](const std::string& text) { tell(text); });
    const std::optional<RejectedBirthday> rejected =
        FirstRejectedBirthday(StringGrid1_, PersonCount_, BirthdayCheck::kEveryCellAsStored);
    layOutPersonButtons(rejected ? rejected->row : PersonCount_);
    if (rejected) {
        throw rejected->error;
    }
    resetDisplay();
}

void Session::relayOutPersons() {
    layOutPersonButtons(PersonCount_);
}

// Buttons 1..last take the name and the reading of their row and are shown.
void Session::layOutPersonButtons(int last) {
    static const std::string kHintEnding = Sjis("を表示します");
    last = std::min(last, PersonTable::kRows - 1);
    for (int row = 1; row <= last; ++row) {
        view_.personButtons[row] = {StringGrid1_.cell(row, PersonTable::kName),
                                    StringGrid1_.cell(row, PersonTable::kReading) + kHintEnding};
    }
    view_.personButtonsShown = std::max(last, 0);
}

void Session::resetDisplay() {
    view_.personShown = false;
    view_.birthdayLine.clear();
    view_.animalAndSign.clear();
    view_.dayCount.clear();
    view_.dayField.clear();
    view_.dayAge.clear();
    view_.dayDate.clear();
}

void Session::showPerson(int row) {
    // Everything is computed before the display changes, so a rejected birthday leaves it as
    // it was.
    const PersonTexts texts =
        DescribePerson(StringGrid1_.cell(row, PersonTable::kBirthday),
                       StringGrid1_.cell(row, PersonTable::kSign), CurrentDate_);
    Birthday_ = texts.birthday;
    DaysLived_ = texts.daysLived;
    view_.referenceLine = texts.referenceLine;
    view_.birthdayLine =
        view_.personButtons[row].caption + BirthdayLineJoiner() + texts.birthdayDate;
    view_.animalAndSign = texts.animalAndSign;
    view_.dayCount = texts.dayCount;
    chooseStep(1);
    view_.personShown = true;
    // The field shows the day count as it is; the day number holds it within 1..32767.
    view_.dayField = texts.dayNumberField;
    dayNumber_ = ClampToDayNumber(DaysLived_);
    view_.dayAge.clear();
    view_.dayDate.clear();
}

// The birthday as parsed when the person was shown (a month/day cell is not read again for a
// new year), the step and the day picked stay; what counts from the reference date follows it.
// A day field that shows the day count shows the new one; one the user typed in is kept.
void Session::showPersonOnNewDay() {
    const bool fieldShowsDayCount =
        view_.dayAge.empty() && view_.dayField == FormatNumber(kDayNumberFieldPattern, DaysLived_);
    const PersonTexts texts = DescribePerson(Birthday_, std::string_view(), CurrentDate_);
    DaysLived_ = texts.daysLived;
    view_.dayCount = texts.dayCount;
    if (fieldShowsDayCount) {
        view_.dayField = texts.dayNumberField;
        dayNumber_ = ClampToDayNumber(DaysLived_);
    } else if (!view_.dayAge.empty()) {
        const DayNumberTexts day = DescribeDayNumber(Birthday_, dayNumber_, CurrentDate_);
        view_.dayAge = day.ageLabel;
        view_.dayDate = day.dateLine;
    }
}

void Session::chooseStep(int itemIndex) {
    view_.stepIndex = itemIndex;
    Increment_ = kSteps[itemIndex];
}

void Session::typeDayText(std::string text) {
    view_.dayField = std::move(text);
}

void Session::stepDayNumber(int direction) {
    const std::optional<long long> shown =
        ReadDayField(view_.dayField, CurrentDateTextSettings().thousandSeparator);
    const std::int32_t from = shown ? ClampToDayNumber(*shown) : dayNumber_;
    const std::int32_t next =
        ClampToDayNumber(static_cast<long long>(from) + direction * Increment_);
    view_.dayField = FormatNumber(kDayNumberFieldPattern, next);
    if (next != dayNumber_) {
        dayNumber_ = next;
        showDayNumberDate();
    }
}

void Session::enterDayText() {
    const DayNumberEntry entry = ReadDayNumberEntry(view_.dayField);
    switch (entry.outcome) {
        case DayNumberEntry::Outcome::kNotANumber:
            tell(entry.message());
            resetDayNumberToDaysLived();
            return;  // no date is shown
        case DayNumberEntry::Outcome::kOutOfRange:
            tell(entry.message());
            resetDayNumberToDaysLived();
            break;
        case DayNumberEntry::Outcome::kFirstDay:
        case DayNumberEntry::Outcome::kAsTyped:
            dayNumber_ = entry.day;
            break;
    }
    showDayNumberDate();
}

void Session::resetDayNumberToDaysLived() {
    dayNumber_ = ClampToDayNumber(DaysLived_);
    view_.dayField = IntegerText(DaysLived_);
    view_.dayAge.clear();
    view_.dayDate.clear();
}

void Session::showDayNumberDate() {
    const DayNumberTexts texts = DescribeDayNumber(Birthday_, dayNumber_, CurrentDate_);
    view_.dayField = texts.field;
    view_.dayAge = texts.ageLabel;
    view_.dayDate = texts.dateLine;
}

void Session::pointerOverEndButton() {
    if (view_.dayDate.empty()) {
        view_.dayDate = EndCaption();
    }
}

void Session::pointerOverPanel() {
    if (view_.dayDate == EndCaption()) {
        view_.dayDate.clear();
    }
}

}  // namespace lumivo
