/*
 * Checks FormatNumber's pattern language: 0 and # digit places, a comma that turns on grouping, a
 * decimal point, up to three semicolon sections for positive, negative and zero, quoted literals
 * and exponent forms, with separators taken from DateTextSettings. It also covers the 224-byte
 * limit, the general form for values no pattern can show, patterns that must not throw, and
 * IntegerText, FormatTemplate and ParseInteger. Patterns and expected texts are written in UTF-8
 * and converted to CP932 before they are compared.
 */
#include "calendar/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "calendar/date_text_settings.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/date_texts.h"

namespace lumivo {
namespace {

// Thousands separator "," and decimal point ".".
const DateTextSettings& PlainNumberTexts() {
    // Built once from the fallback texts, with both separators fixed so the expected strings below
    // do not depend on them.
    static const DateTextSettings settings = [] {
        DateTextSettings s = testing::FallBackDateTexts();
        s.thousandSeparator = ',';
        s.decimalSeparator = '.';
        return s;
    }();
    return settings;
}

struct FormatCase {
    const char* pattern;  // UTF-8
    double value;
    const char* expected;  // UTF-8
};

void ExpectFormats(const FormatCase& c) {
    EXPECT_EQ(FormatNumber(Sjis(c.pattern), c.value, PlainNumberTexts()), Sjis(c.expected))
        << "pattern \"" << c.pattern << "\" value " << c.value;
}

TEST(NumberText, ProgramPatternsGiveTheirTexts) {
    // # writes nothing for a zero integer part while 0 forces a digit. A minus goes before any
    // leading literal, so -5 under " #,0日め" gives "- 5日め". Without a comma, " #0" never groups.
    const char* patterns[] = {"##,###", "##,##0", " #,0日め", " #0", "#,###\" KB\""};
    const struct {
        double value;
        const char* texts[5];
    } rows[] = {
        // clang-format off
        {0,       {"",          "0",         " 0日め",         " 0",        " KB"}},
        {5,       {"5",         "5",         " 5日め",         " 5",        "5 KB"}},
        {100,     {"100",       "100",       " 100日め",       " 100",      "100 KB"}},
        {1500,    {"1,500",     "1,500",     " 1,500日め",     " 1500",     "1,500 KB"}},
        {32767,   {"32,767",    "32,767",    " 32,767日め",    " 32767",    "32,767 KB"}},
        {1234567, {"1,234,567", "1,234,567", " 1,234,567日め", " 1234567", "1,234,567 KB"}},
        {-5,      {"-5",        "-5",        "- 5日め",        "- 5",       "-5 KB"}},
        {0.4,     {"",          "0",         " 0日め",         " 0",        " KB"}},
        {2.5,     {"3",         "3",         " 3日め",         " 3",        "3 KB"}},
        {1048576,   {"1,048,576", "1,048,576", " 1,048,576日め", " 1048576", "1,048,576 KB"}},
        {523824.75, {"523,825",   "523,825",   " 523,825日め",   " 523825",  "523,825 KB"}},
        // clang-format on
    };
    for (const auto& row : rows) {
        for (int i = 0; i < 5; ++i) {
            ExpectFormats({patterns[i], row.value, row.texts[i]});
        }
    }
}

TEST(NumberText, RoundsHalvesAwayFromZeroAndDropsTheSignOfZero) {
    // Rounding happens before the sign is chosen, so -0.4 becomes an unsigned zero: nothing under
    // #, 0 under 0. A carry can add a digit that is then grouped: 999.96 rounds to 1000.0 and
    // shows as 1,000.0.
    const FormatCase cases[] = {
        {"##,###", 1499.5, "1,500"},
        {"##,###", -0.5, "-1"},
        {"##,###", -0.4, ""},
        {"##,##0", -0.4, "0"},
        {"0", -2.5, "-3"},
        {"0", 0.5, "1"},
        {"0.00", 1.125, "1.13"},
        {"0.00", -1.125, "-1.13"},
        {"0.0", -0.04, "0.0"},
        {"0", 999.5, "1000"},
        {"#,##0.0", 999.96, "1,000.0"},
    };
    for (const FormatCase& c : cases) {
        ExpectFormats(c);
    }
}

TEST(NumberText, PlaceholdersPadTakeSurplusAndGroup) {
    // The leftmost 0 sets how many digits show, so #0# gives 07 and 0## gives 007. Surplus digits
    // go to the first placeholder, as 123 in [#]-[#] for 1234, and a comma anywhere among the
    // integer places groups the whole number.
    const FormatCase cases[] = {
        {"0,000", 5, "0,005"},          {"#", 1234567, "1234567"}, {",#", 1234567, "1,234,567"},
        {"00000", 42, "00042"},         {"#0#", 7, "07"},          {"0##", 7, "007"},
        {"#,##0", 999, "999"},          {"#,##0", 1000, "1,000"},  {"0#,0", -1234, "-1,234"},
        {"[#]-[#]", 1234, "[123]-[4]"},
    };
    for (const FormatCase& c : cases) {
        ExpectFormats(c);
    }
}

TEST(NumberText, FractionPlaceholders) {
    // In the fraction the rightmost 0 sets the minimum places, so 0.#0# keeps 1.50 while #.##
    // drops trailing zeros. Integer digits still show with no place for them, as .## gives 1.25.
    const FormatCase cases[] = {
        {"#.##", 1.5, "1.5"},
        {"#.00", 1.5, "1.50"},
        {"#.##", 1, "1"},
        {"0.#0#", 1.5, "1.50"},
        {"#,##0.00", 1234.567, "1,234.57"},
        {".##", 1.25, "1.25"},
        {".00", 0.5, ".50"},
        {"#.##", 0.004, ""},
        {"0.000", 2.0005, "2.001"},
        {"0.##", 0.1, "0.1"},
    };
    for (const FormatCase& c : cases) {
        ExpectFormats(c);
    }
}

TEST(NumberText, SectionsForNegativeAndZero) {
    // The second section shows negatives without their minus. The third shows values that round to
    // zero under the first section's places, so 0.04 under 0.0 picks "nil". An empty negative
    // section falls back to the first with a minus, an empty zero section gives an empty text, and
    // a quoted semicolon separates nothing.
    const FormatCase cases[] = {
        {"#;(#);zero", 5, "5"},
        {"#;(#);zero", -5, "(5)"},
        {"#;(#);zero", 0, "zero"},
        {"#;(#);zero", -0.4, "zero"},
        {"#;;zero", -5, "-5"},
        {"#;(#)", 0, ""},
        {"0;(0)", 0, "0"},
        {"#\";\"#;x", 12, "1;2"},
        {"#\";\"#;x", -12, "x"},
        {"#;(#);", 0, ""},
        {"0.0;(0.0);\"nil\"", 0.04, "nil"},
    };
    for (const FormatCase& c : cases) {
        ExpectFormats(c);
    }
}

TEST(NumberText, QuotedTextIsCopiedWithoutItsQuotes) {
    // Single and double quotes both work, and an unclosed quote runs to the end, so in #"abc;# the
    // semicolon is literal, the pattern has one section and -5 keeps its minus.
    const FormatCase cases[] = {
        {"\"#,0\"#", 5, "#,05"}, {"'0.0'0", 5, "0.05"},       {"#\"日め", 5, "5日め"},
        {"#'x\"y'", 5, "5x\"y"}, {"#\"abc;#", -5, "-5abc;#"}, {"\"\"#", 5, "5"},
    };
    for (const FormatCase& c : cases) {
        ExpectFormats(c);
    }
}

TEST(NumberText, ExponentForms) {
    // E+ always writes the exponent's sign, E- only a minus. The 0s after E pad the exponent, and
    // the 0s before the point set the mantissa's integer digits. 9.96 rounds to 10.0 and is
    // renormalised to 1.0E+1.
    const FormatCase cases[] = {
        {"0.00E+00", 12345, "1.23E+04"}, {"0.0E-0", 0.000123, "1.2E-4"}, {"0.0E+0", 9.96, "1.0E+1"},
        {"0.0e-0", 5, "5.0e0"},          {"00.0E+0", 12345, "12.3E+3"},  {"0.0E+0", 0, "0.0E+0"},
        {"0E+0", -5, "-5E+0"},
    };
    for (const FormatCase& c : cases) {
        ExpectFormats(c);
    }
}

TEST(NumberText, SeparatorsComeFromTheSettings) {
    DateTextSettings settings = testing::FallBackDateTexts();
    settings.thousandSeparator = '.';
    settings.decimalSeparator = ',';
    EXPECT_EQ(FormatNumber("#,##0.00", 1234.5, settings), "1.234,50");
    // A zero separator inserts no grouping text, even though the pattern asks for groups.
    settings.thousandSeparator = '\0';
    settings.decimalSeparator = '.';
    EXPECT_EQ(FormatNumber("##,###", 1234567, settings), "1234567");
}

TEST(NumberText, PatternOfMoreThan224BytesIsRefused) {
    EXPECT_EQ(FormatNumber(std::string(223, 'x') + "0", 5, PlainNumberTexts()),
              std::string(223, 'x') + "5");
    try {
        FormatNumber(std::string(225, '#'), 5, PlainNumberTexts());
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "Format string too long");
    }
}

TEST(NumberText, GeneralFormForWhatNoPatternCanShow) {
    // The empty pattern, an empty first section for a positive value, NaN and the infinities fall
    // back to a general form, and so does 1e18, while 999999999999999872 still gets its grouped
    // digits.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatNumber("", 5, PlainNumberTexts()), "5");
    EXPECT_EQ(FormatNumber("", -1234.5, PlainNumberTexts()), "-1234.5");
    EXPECT_EQ(FormatNumber(";#", 0.25, PlainNumberTexts()), "0.25");
    EXPECT_EQ(FormatNumber("##,###", 1e18, PlainNumberTexts()), "1E+18");
    EXPECT_EQ(FormatNumber("##,###", 999999999999999872.0, PlainNumberTexts()),
              "999,999,999,999,999,872");
    EXPECT_EQ(FormatNumber("##,###", nan, PlainNumberTexts()), "NAN");
    EXPECT_EQ(FormatNumber("##,###", inf, PlainNumberTexts()), "INF");
    EXPECT_EQ(FormatNumber("##,###", -inf, PlainNumberTexts()), "-INF");
}

TEST(NumberText, NoPatternOrValueBreaksTheFormatter) {
    // Malformed patterns such as lone quotes, bare separators and exponent markers without digits
    // are crossed with zero, negative zero, denormals, the largest double, NaN and -inf.
    const char* patterns[] = {"",    ";",    ";;",     ";;;",   "\"",      "'",         ".",
                              ",",   "E+",   "e-0",    "0E+",   "#.#E-#0", ".E+0",      "0;",
                              "\"0", "0'#'", "#.##.0", "0,.,0", "E+0;E-0", "\x83\x45+0"};
    const double values[] = {0,
                             -0.0,
                             1,
                             -1,
                             0.5,
                             1e-300,
                             5e-324,
                             1e17,
                             -1e17,
                             9.5e17,
                             123.456,
                             -987654321.987,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::infinity()};
    for (const char* pattern : patterns) {
        for (double value : values) {
            EXPECT_NO_THROW(FormatNumber(pattern, value, PlainNumberTexts()))
                << pattern << " " << value;
        }
    }
    EXPECT_NO_THROW(FormatNumber(std::string(224, '0'), 1e17, PlainNumberTexts()));
    EXPECT_NO_THROW(FormatNumber("0." + std::string(222, '0'), 1e-300, PlainNumberTexts()));
}

TEST(IntegerText, PlainDecimalDigits) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-1), "-1");
    EXPECT_EQ(IntegerText(1234567), "1234567");
    EXPECT_EQ(IntegerText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(FormatTemplate, FillsDecimalAndPercent) {
    // Each %d takes the value, %% gives one percent sign, and any other % is kept as written.
    EXPECT_EQ(FormatTemplate("%d %%", 37), "37 %");
    EXPECT_EQ(FormatTemplate("%d%d/%x%", -4), "-4-4/%x%");
}

std::optional<std::int32_t> TryParseInteger(const std::string& text) {
    try {
        return ParseInteger(text);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
}

// Leading spaces and zeros and one sign are allowed. 0x, 0X, x, X and $ start hexadecimal, which
// is read as 32 bits, so $FFFFFFFF is -1 and $80000000 is the minimum; hex zeros beyond eight
// digits are fine.
TEST(ParseInteger, AcceptedTexts) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0522", 522},
        {" 10", 10},
        {"  1", 1},
        {"100", 100},
        {"+7", 7},
        {"-0", 0},
        {"0x1A", 26},
        {"$1a", 26},
        {"X1a", 26},
        {"0X1a", 26},
        {"x00000000ff", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"   -5", -5},
        {"000000000000042", 42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryParseInteger(c.text), c.value) << c.text;
    }
}

TEST(ParseInteger, RefusedTexts) {
    // Refused: decimal overflow, trailing text or spaces, tabs, a bare sign or prefix, a sign
    // before a hex prefix, a ninth significant hex digit, exponents, commas, two signs and
    // full-width digits.
    const char* cases[] = {"2147483648", "-2147483649", "10 ", " ",   "",     "-",          "+",
                           "1e3",        "0x",          "$",   "-$1", "-0x1", "$100000000", "\t5",
                           "5-",         "1,000",       "0xG", "+-1", "１２"};
    for (const char* text : cases) {
        EXPECT_EQ(TryParseInteger(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace lumivo
