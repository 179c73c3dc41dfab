/*
 * Checks DescribePerson and DescribeDayNumber under Japanese date texts: parsing the birthday
 * text, counting days with the birth date as day 1, the age in years and months, and the CP932
 * lines built from these. The fixture keeps the birth serial that the tests count from.
 */
#include "calendar/person_texts.h"

#include <gtest/gtest.h>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/date_texts.h"

namespace lumivo {
namespace {

class PersonTextsJapanese : public ::testing::Test {
  protected:
    void SetUp() override { testing::InstallJapaneseDateTexts(); }
    const DaySerial born = EncodeDay(1990, 5, 22);
};

TEST_F(PersonTextsJapanese, ShowsThePersonOnTheReferenceDate) {
    const PersonTexts texts = DescribePerson("1990/5/22", "", EncodeDay(2004, 10, 18));
    EXPECT_EQ(texts.birthday, born);
    // The reference day lies 5263 days after the birth, so it is day 5,264.
    EXPECT_EQ(texts.daysLived, 5264);
    EXPECT_EQ(texts.age, (Age{14, 4}));
    EXPECT_EQ(texts.referenceLine, Sjis("今日は 2004(平成16)年10月18日(月) です。"));
    EXPECT_EQ(texts.birthdayDate, Sjis("1990(平成2)年5月22日(火)"));
    EXPECT_EQ(texts.animalAndSign, Sjis("午(うま)年の、双子(ふたご)座 です。"));
    EXPECT_EQ(texts.dayCount, Sjis("今日で 5,264日め （14才4ヵ月）です。"));
    EXPECT_EQ(texts.dayNumberField, "5,264");
    EXPECT_EQ(BirthdayLineJoiner(), Sjis("の誕生日は "));
}

TEST_F(PersonTextsJapanese, SignCellShownVerbatimUnlessBlank) {
    const DaySerial on = EncodeDay(2004, 10, 18);
    // A cell of only ASCII whitespace gives the sign worked out from the birthday. Anything else
    // is put into the line unchanged, spaces included.
    const struct {
        const char* cell;
        const char* line;
    } cases[] = {
        {" ", "午(うま)年の、双子(ふたご)座 です。"},
        {"\t \r\n", "午(うま)年の、双子(ふたご)座 です。"},
        {"蟹(かに)座", "午(うま)年の、蟹(かに)座 です。"},
        {" 牡牛 ", "午(うま)年の、 牡牛  です。"},
        {"　", "午(うま)年の、　 です。"},  // the full-width space is not blank
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribePerson("1990/5/22", Sjis(c.cell), on).animalAndSign, Sjis(c.line))
            << c.cell;
    }
}

TEST_F(PersonTextsJapanese, OnTheBirthdayAndTheDayBefore) {
    const PersonTexts onBirthday = DescribePerson("1990/5/22", "", born);
    EXPECT_EQ(onBirthday.dayCount, Sjis("今日で 1日め （0才0ヵ月）です。"));
    EXPECT_EQ(onBirthday.dayNumberField, "1");

    // The day before the birth is day 0, which the day count leaves empty while the field still
    // says 0. 400 days earlier is -399, the difference plus one.
    const PersonTexts dayBefore = DescribePerson("1990/5/22", "", born - 1);
    EXPECT_EQ(dayBefore.daysLived, 0);
    EXPECT_EQ(dayBefore.dayCount, Sjis("今日で 日め （-1才11ヵ月）です。"));
    EXPECT_EQ(dayBefore.dayNumberField, "0");

    const PersonTexts yearBefore = DescribePerson("1990/5/22", "", born - 400);
    EXPECT_EQ(yearBefore.dayCount, Sjis("今日で -399日め （-2才10ヵ月）です。"));
    EXPECT_EQ(yearBefore.dayNumberField, "-399");
}

TEST_F(PersonTextsJapanese, RejectedBirthdayThrowsTheParserError) {
    try {
        DescribePerson("1990/13/1", "", born);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The parser's error reaches the caller unchanged.
        EXPECT_EQ(e.message(), "'1990/13/1' is not a valid date");
    }
}

TEST_F(PersonTextsJapanese, DateOfDayN) {
    const DaySerial on = EncodeDay(2004, 10, 18);
    // Day 1000 is 999 days after the birth. Earlier dates end in でした, while the reference day and
    // later ones end in です.
    const DayNumberTexts day1000 = DescribeDayNumber(born, 1000, on);
    EXPECT_EQ(day1000.date, EncodeDay(1993, 2, 14));
    EXPECT_EQ(day1000.age, (Age{2, 8}));
    EXPECT_EQ(day1000.field, "1,000");
    EXPECT_EQ(day1000.ageLabel, Sjis("日め （2才8ヵ月）は"));
    EXPECT_EQ(day1000.dateLine, Sjis("1993(平成5)年2月14日(日) でした。"));

    const DayNumberTexts today = DescribeDayNumber(born, 5264, on);
    EXPECT_EQ(today.field, "5,264");
    EXPECT_EQ(today.ageLabel, Sjis("日め （14才4ヵ月）は"));
    EXPECT_EQ(today.dateLine, Sjis("2004(平成16)年10月18日(月) です。"));

    EXPECT_EQ(DescribeDayNumber(born, 5263, on).dateLine,
              Sjis("2004(平成16)年10月17日(日) でした。"));
    EXPECT_EQ(DescribeDayNumber(born, 32767, on).dateLine, Sjis("2080(令和62)年2月5日(月) です。"));
    EXPECT_EQ(DescribeDayNumber(born, 1, on).ageLabel, Sjis("日め （0才0ヵ月）は"));
}

}  // namespace
}  // namespace lumivo
