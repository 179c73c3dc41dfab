/*
 * Builds the display texts for a person seen on a reference date, and for day N of that person's
 * life. DescribePerson takes a birthday (parsed from its cell or already a serial) and derives the
 * days lived, age, zodiac animal and sign, then joins them with code-page-932 literals that are
 * converted once into function-local statics. DescribeDayNumber goes the other way, from a day
 * number to its date and age, and phrases the date as present or past against the current date.
 */
#include "calendar/person_texts.h"

#include "calendar/blank_text.h"
#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "calendar/day_number_entry.h"
#include "calendar/number_text.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// "日め （y才mヵ月）": the age part shared by the day-count line and the day-N label.
std::string DayAndAge(const Age& age) {
    // Function-local statics, so each literal is converted to code page 932 once, on the first
    // call.
    static const std::string day = Sjis("日め （");
    static const std::string years = Sjis("才");
    static const std::string months = Sjis("ヵ月）");
    // An age of 14 years 4 months gives "日め （14才4ヵ月）"; each caller puts the day number in front.
    return day + IntegerText(age.years) + years + IntegerText(age.months) + months;
}

std::string AnimalAndSign(const std::string& animal, const std::string& sign) {
    static const std::string joiner = Sjis("の、");
    static const std::string ending = Sjis(" です。");
    return animal + joiner + sign + ending;
}

}  // namespace

PersonTexts DescribePerson(std::string_view birthdayCell, std::string_view signCell,
                           DaySerial currentDate) {
    // A ParseDate exception is not caught here and reaches the caller.
    return DescribePerson(ParseDate(birthdayCell), signCell, currentDate);
}

PersonTexts DescribePerson(DaySerial birthday, std::string_view signCell, DaySerial currentDate) {
    static const std::string countIntro = Sjis("今日で ");
    static const std::string countEnding = Sjis("です。");
    PersonTexts texts;
    texts.birthday = birthday;
    texts.daysLived = DaysLivedOn(texts.birthday, currentDate);
    texts.age = ComputeAge(texts.birthday, currentDate);
    texts.referenceLine = FormatDate(ReferenceDatePattern(), currentDate);
    texts.birthdayDate = FormatDate(LongDatePattern(), texts.birthday);
    texts.animal = EtoOf(texts.birthday);
    // A non-blank sign cell wins and is copied as it is; only a blank cell falls back to the sign
    // computed from the birthday.
    texts.sign = IsBlankCell(signCell) ? ConstellationOf(texts.birthday) : std::string(signCell);
    texts.animalAndSign = AnimalAndSign(texts.animal, texts.sign);
    // With 5264 days lived and age 14y4m this gives "今日で 5,264日め （14才4ヵ月）です。".
    texts.dayCount =
        countIntro + FormatNumber("##,###", texts.daysLived) + DayAndAge(texts.age) + countEnding;
    texts.dayNumberField = FormatNumber(kDayNumberFieldPattern, texts.daysLived);
    return texts;
}

const std::string& BirthdayLineJoiner() {
    static const std::string joiner = Sjis("の誕生日は ");
    return joiner;
}

DayNumberTexts DescribeDayNumber(DaySerial birthday, std::int32_t n, DaySerial currentDate) {
    static const std::string labelEnding = Sjis("は");
    static const std::string present = Sjis(" です。");
    static const std::string past = Sjis(" でした。");
    DayNumberTexts texts;
    texts.date = DateOfDay(birthday, n);
    texts.age = ComputeAge(birthday, texts.date);
    // The number shown is recomputed from the date DateOfDay returned. The "+ 1" counts the
    // birthday itself as day 1.
    texts.field = FormatNumber(kDayNumberFieldPattern, texts.date - birthday + 1);
    texts.ageLabel = DayAndAge(texts.age) + labelEnding;
    // Today and later dates read as present ("です。"); dates before currentDate read as past
    // ("でした。").
    texts.dateLine =
        FormatDate(LongDatePattern(), texts.date) + (texts.date >= currentDate ? present : past);
    return texts;
}

}  // namespace lumivo
