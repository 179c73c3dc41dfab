/*
 * Pins how FormatDate turns a pattern and a day serial into text under two settings: the Japanese
 * one with eras and day names, and the fall-back one with English names and no eras. The tests
 * cover the program's own patterns, format letters and run lengths, quoting, two-byte characters,
 * nested formats, the 256-byte cap and every single-byte pattern on serials inside and outside the
 * calendar.
 */
#include "calendar/date_format.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/date_parse.h"
#include "calendar/date_text_settings.h"
#include "platform/text/cp932.h"
#include "platform/time/clock.h"
#include "tests/support/date_texts.h"

namespace lumivo {
namespace {

// Serial 35207 counts days from 30 December 1899. The date is a Wednesday, so the day-name letters
// give the fourth name.
constexpr DaySerial kWednesday22May1996 = 35207;

using testing::FallBackDateTexts;

const DateTextSettings& Japanese() {
    return testing::JapaneseDateTexts();
}

const DateTextSettings& Plain() {
    return FallBackDateTexts();
}

TEST(JapaneseDateFormat, ThePatternsOfTheProgram) {
    EXPECT_EQ(FormatDate(ReferenceDatePattern(), kWednesday22May1996, Japanese()),
              Sjis("今日は 1996(平成8)年5月22日(水) です。"));
    EXPECT_EQ(FormatDate(LongDatePattern(), kWednesday22May1996, Japanese()),
              Sjis("1996(平成8)年5月22日(水)"));
    EXPECT_EQ(FormatDate("yyyy/mm/dd(aaa) ", kWednesday22May1996, Japanese()),
              Sjis("1996/05/22(水) "));
    EXPECT_EQ(FormatDate("MMDD", kWednesday22May1996, Japanese()), "0522");
    EXPECT_EQ(FormatDate("yyyymmdd", kWednesday22May1996, Japanese()), "19960522");
    EXPECT_EQ(FormatDate(ReferenceDatePattern(), EncodeDay(2000, 1, 1), Japanese()),
              Sjis("今日は 2000(平成12)年1月1日(土) です。"));
}

TEST(JapaneseDateFormat, ThePatternTextsHoldRealQuotes) {
    // The returned patterns contain the quote characters themselves, and FormatDate treats them as
    // delimiters of fixed text.
    EXPECT_EQ(ReferenceDatePattern(),
              Sjis("\"今日は \"yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa) \"です。\""));
    EXPECT_EQ(LongDatePattern(), Sjis("yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa)"));
}

TEST(JapaneseDateFormat, EraBoundaries) {
    const struct {
        int y, m, d;
        const char* text;  // "ggge" and "g e"
    } cases[] = {
        {1868, 9, 7, "| "},          {1868, 9, 8, "明治1|明 1"},     {1912, 7, 29, "明治45|明 45"},
        {1912, 7, 30, "大正1|大 1"}, {1926, 12, 25, "昭和1|昭 1"},   {1989, 1, 7, "昭和64|昭 64"},
        {1989, 1, 8, "平成1|平 1"},  {2019, 4, 30, "平成31|平 31"},  {2019, 5, 1, "令和1|令 1"},
        {2024, 6, 15, "令和6|令 6"}, {2118, 1, 1, "令和100|令 100"},
    };
    // Before the first era, both the name and the year are empty. ggg gives the full era name, g
    // its first character, and e the unpadded era year. The last era has no end, so 2118 is its
    // year 100.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate("ggge|g e", EncodeDay(c.y, c.m, c.d), Japanese()), Sjis(c.text))
            << c.y << "-" << c.m << "-" << c.d;
    }
    // gggg acts like ggg, ee pads the era year to two digits, and eee pads it to four.
    EXPECT_EQ(FormatDate("ggggee eee", EncodeDay(1996, 5, 22), Japanese()), Sjis("平成08 0008"));
}

TEST(JapaneseDateFormat, DayNamesOfTheLocale) {
    const char* names[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) {
        // 16 June 2024 is a Sunday, so adding i walks the names in order.
        EXPECT_EQ(FormatDate("aaa", EncodeDay(2024, 6, 16) + i, Japanese()), Sjis(names[i]));
    }
    EXPECT_EQ(FormatDate("AAAA", kWednesday22May1996, Japanese()), Sjis("水曜日"));
}

TEST(DateFormat, EnglishFallBacksWithoutALocale) {
    EXPECT_EQ(FormatDate(LongDatePattern(), kWednesday22May1996, Plain()),
              Sjis("1996()年5月22日(Wed)"));
    // a letters form one run whatever their case, so aAa is the short day name.
    EXPECT_EQ(FormatDate("aaa AAAA aAa", kWednesday22May1996, Plain()), "Wed Wednesday Wed");
    EXPECT_EQ(FormatDate("mmm mmmm ddd dddd", kWednesday22May1996, Plain()),
              "May May Wed Wednesday");
}

TEST(DateFormat, Elements) {
    // This is 2 May 1996 at 15:07, with the minutes divided by the 1440 minutes of a day.
    const DaySerial afternoon = EncodeDay(1996, 5, 2) + (15 * 60 + 7) / 1440.0;
    const struct {
        const char* pattern;
        DaySerial serial;
        const char* text;
    } cases[] = {
        {"yyyy", EncodeDay(999, 1, 1), "0999"},
        {"yy", EncodeDay(2005, 1, 1), "05"},
        {"y", EncodeDay(2005, 1, 1), "05"},
        {"yyy", EncodeDay(2005, 1, 1), "2005"},
        {"yyyyyy", EncodeDay(2005, 1, 1), "2005"},
        {"mm", afternoon, "05"},
        {"MM", afternoon, "05"},
        {"Mm", afternoon, "55"},
        {"m/d", afternoon, "5/2"},
        {"dd", afternoon, "02"},
        {"hh:mm", afternoon, "15:07"},
        {"h\"x\"m", afternoon, "15x7"},
        {"h-m", afternoon, "15-7"},
        {"h d m", afternoon, "15 2 5"},
        {"hh:nn:ss.zzz", afternoon, "15:07:00.000"},
        {"h:nn am/pm", afternoon, "3:07 pm"},
        {"h:nn AM/PM", EncodeDay(2000, 1, 1) + 0.25, "6:00 AM"},
        {"h:nn a/p", afternoon, "3:07 p"},
        {"h:nn ampm", afternoon, "3:07 pm"},
        {"hh ampm", EncodeDay(2000, 1, 1), "12 am"},
        {"'a \"b\"' \"c 'd'\"", afternoon, "a \"b\" c 'd'"},
        {"\"yyyy", afternoon, "yyyy"},
        {"(a)b-x", afternoon, "(a)b-x"},
        {"ddddd", afternoon, "1996/05/02"},
        {"c", EncodeDay(1996, 5, 2), "1996/05/02"},
        {"t", afternoon, "15:07:00"},
        {"", afternoon, ""},
    };
    // y and yy give two digits, and three or more give four. m means minutes when the nearest
    // earlier element is h, even across a literal, so h d m reads the month. M and m do not join,
    // so Mm is two one-digit months. Midnight shows as 12 on the 12-hour clock, and an unclosed
    // quote makes the rest plain text.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate(c.pattern, c.serial, Plain()), c.text) << c.pattern;
    }
}

TEST(DateFormat, TimeAloneFromParseDateTime) {
    // The parsed time lies on 30 December 1899, so MMDD yields 12 and 30 from that date.
    EXPECT_EQ(FormatDate("MMDD", ParseDateTime("12:30", Plain()), Plain()), "1230");
}

TEST(DateFormat, TwoByteCharactersOutsideQuotesAreCopiedWhole) {
    // The trail bytes of ソ (0x83 0x5C) and ポ (0x83 0x7C) and 表 (0x95 0x5C) are not letters, but
    // those of ム (0x83 0x80) and ヤ (0x83 0x84) are neither; 妥 (0x91 0xC3) and 田 (0x93 0x63)
    // end in "c", a format letter.
    EXPECT_EQ(FormatDate(Sjis("田yyyy表"), kWednesday22May1996, Plain()), Sjis("田1996表"));
    EXPECT_EQ(FormatDate(Sjis("年d日"), kWednesday22May1996, Plain()), Sjis("年22日"));
}

// Output stops at 256 bytes whether it comes from plain bytes, a quoted literal or expanded day
// names. Anything after the cut, such as the yyyy, is not added.
TEST(DateFormat, ResultIsCappedAt256Bytes) {
    const std::string pattern(300, 'x');
    EXPECT_EQ(FormatDate(pattern, 0, Plain()), std::string(256, 'x'));
    std::string quoted = "\"" + std::string(300, 'q') + "\"yyyy";
    EXPECT_EQ(FormatDate(quoted, 0, Plain()), std::string(256, 'q'));
    std::string many;
    for (int i = 0; i < 100; ++i) {
        many += "AAAA";
    }
    EXPECT_EQ(FormatDate(many, 0, Plain()).size(), 256u);
}

TEST(DateFormat, SelfReferringFormatsStopAfterTwoLevels) {
    DateTextSettings s = FallBackDateTexts();
    // Each nested ddddd, dddddd or t expands its own format once more, and the second level
    // expands to nothing. That is why two brackets appear on each side.
    s.shortDateFormat = "[ddddd]";
    s.longDateFormat = "<dddddd>";
    s.shortTimeFormat = "{t}";
    EXPECT_EQ(FormatDate("ddddd", 0, s), "[[]]");
    EXPECT_EQ(FormatDate("dddddd", 0, s), "<<>>");
    EXPECT_EQ(FormatDate("t", 0, s), "{{}}");
}

TEST(DateFormat, AnyPatternGivesSomeTextWithinTheCap) {
    // Every byte value, alone and repeated, at the edges of the calendar and outside it.
    for (int b = 0; b < 256; ++b) {
        for (int repeat : {1, 2, 5, 7}) {
            const std::string pattern(repeat, static_cast<char>(b));
            for (DaySerial serial : {-700000.0, -693593.0, -1.25, 0.0, 35207.5, 2958465.99, 1e12}) {
                EXPECT_LE(FormatDate(pattern, serial, Japanese()).size(), 256u);
            }
        }
    }
    // -700000 lies before year 1, so every field decodes as zero and the era and day name come out
    // empty.
    EXPECT_EQ(FormatDate("yyyy/mm/dd ggge aaa", -700000, Japanese()), "0000/00/00  ");
}

}  // namespace
}  // namespace lumivo
