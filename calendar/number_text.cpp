/*
 * Turns numbers into text and back. FormatNumber splits a pattern into positive, negative and zero
 * sections and reads the chosen section's placeholders into a SectionLayout. ToDecimal then gives
 * the magnitude as 18 digits, RoundDecimal rounds them in plain or scientific form, and
 * SectionWriter copies the section while filling its placeholders, with separators from
 * CurrentDateTextSettings. IntegerText and FormatTemplate print 32-bit integers, and ParseInteger
 * reads decimal or hexadecimal text, throwing EConvertError when no value results.
 */
#include "calendar/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "calendar/date_text_settings.h"
#include "platform/app_error.h"

namespace lumivo {
namespace {

constexpr std::size_t kMaxPatternLength = 224;

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}
bool IsPlaceholder(char c) {
    return c == '#' || c == '0';
}

// Index just past the quoted text that starts at i (the rest of the text when unclosed).
std::size_t SkipQuoted(std::string_view text, std::size_t i) {
    // The text ends at the next copy of the opening quote character, so a "'" inside double quotes
    // is literal; with no closing quote, the rest of the text is quoted.
    const std::size_t close = text.find(text[i], i + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

bool IsExponentAt(std::string_view section, std::size_t i) {
    // The sign belongs to the mark: an "E" or "e" without one is a literal character in both
    // ScanSection and SectionWriter.
    return (section[i] == 'E' || section[i] == 'e') && i + 1 < section.size() &&
           (section[i + 1] == '+' || section[i + 1] == '-');
}

// Up to three sections split at ";" outside quotes; missing ones are empty.
std::array<std::string_view, 3> SplitSections(std::string_view pattern) {
    std::array<std::string_view, 3> sections;
    std::size_t start = 0;
    std::size_t count = 0;
    std::size_t i = 0;
    // The first loop ends each of up to two sections at a ";". The section after them runs to the
    // next ";" outside quotes, so "0;(0);-;x" gives "0", "(0)" and "-". With no ";", the whole
    // pattern is sections[0] and the others stay empty.
    while (i < pattern.size() && count < 2) {
        if (IsQuote(pattern[i])) {
            i = SkipQuoted(pattern, i);
        } else if (pattern[i] == ';') {
            sections[count++] = pattern.substr(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    std::size_t end = start;
    while (end < pattern.size() && pattern[end] != ';') {
        end = IsQuote(pattern[end]) ? SkipQuoted(pattern, end) : end + 1;
    }
    sections[count] = pattern.substr(start, std::min(end, pattern.size()) - start);
    return sections;
}

// What the placeholders of one section ask for.
struct SectionLayout {
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int zeroPadding = 0;  // Z: placeholders from the first "0" to the point
    std::size_t lastZero = std::string_view::npos;  // byte index of the last "0" placeholder
    bool grouping = false;
    bool exponent = false;
    int exponentMinDigits = 0;
};

SectionLayout ScanSection(std::string_view section) {
    SectionLayout layout;
    int firstZero = -1;  // among the placeholders before the point
    bool afterPoint = false;
    std::size_t i = 0;
    while (i < section.size()) {
        const char c = section[i];
        if (IsQuote(c)) {
            i = SkipQuoted(section, i);
            continue;
        }
        // A section has at most one exponent. Its following placeholders count only toward
        // exponentMinDigits, so "0.0E+00" asks for two, and later placeholders are skipped.
        if (IsExponentAt(section, i) && !layout.exponent) {
            layout.exponent = true;
            for (i += 2; i < section.size() && IsPlaceholder(section[i]); ++i) {
                layout.exponentMinDigits += section[i] == '0' ? 1 : 0;
            }
            continue;
        }
        if (IsPlaceholder(c) && !layout.exponent) {
            if (c == '0') {
                layout.lastZero = i;
            }
            if (afterPoint) {
                ++layout.fractionPlaceholders;
            } else {
                // firstZero is the count of integer placeholders before the first "0". In
                // "#,##0.00" it is 3, so Z is 4 - 3 = 1, there are two fraction placeholders, and
                // lastZero is the index of the final "0", 7.
                if (c == '0' && firstZero < 0) {
                    firstZero = layout.integerPlaceholders;
                }
                ++layout.integerPlaceholders;
            }
        } else if (c == ',') {
            layout.grouping = true;
        } else if (c == '.') {
            afterPoint = true;
        }
        ++i;
    }
    if (firstZero >= 0) {
        layout.zeroPadding = layout.integerPlaceholders - firstZero;
    }
    return layout;
}

// A magnitude as decimal digits with the point after `point` of them.
struct Decimal {
    std::string digits;
    int point = 0;
};

// The magnitude with 18 significant digits.
Decimal ToDecimal(double magnitude) {
    if (magnitude == 0) {
        return {"0", 1};
    }
    char buffer[40];
    // "%.17e" writes one digit, the point and 17 more before "e": 1234.5 gives
    // "1.23450000000000000e+03", so the digits are "123450000000000000" and point is 3 + 1 = 4.
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
    const std::string_view text(buffer);
    Decimal decimal;
    decimal.digits.push_back(text[0]);
    const std::size_t e = text.find('e');
    decimal.digits.append(text.substr(2, e - 2));
    decimal.point = std::atoi(buffer + e + 1) + 1;
    return decimal;
}

// Adds one to a digit string, growing it on a carry out of the first digit.
void Increment(std::string& digits) {
    // Runs from the last digit, turning nines to zeros until a digit can grow: "129" becomes
    // "130", "999" becomes "1000".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// A rounded magnitude: integer digits without leading zeros, exactly fractionCount fraction digits.
struct Rounded {
    std::string integer;
    std::string fraction;
    bool IsZero() const {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Rounds at fractionCount places after the point, halves away from zero.
Rounded RoundDecimal(const Decimal& decimal, int fractionCount) {
    // keep is how many digits lie before the cut. For 1234.5678 with two places, point is 4 and
    // keep is 6, so "123456" is kept, the next digit 7 makes it "123457", and the result is
    // integer "1234" and fraction "57".
    const long keep = static_cast<long>(decimal.point) + fractionCount;
    std::string scaled;  // the magnitude times 10^fractionCount, as an integer
    if (keep <= 0) {
        // When every digit lies past the cut, only a cut just before the first digit can round up:
        // 0.6 with no places gives "1", 0.04 gives "0".
        scaled = (keep == 0 && decimal.digits[0] >= '5') ? "1" : "0";
    } else if (static_cast<std::size_t>(keep) >= decimal.digits.size()) {
        scaled = decimal.digits + std::string(keep - decimal.digits.size(), '0');
    } else {
        scaled = decimal.digits.substr(0, keep);
        if (decimal.digits[keep] >= '5') {
            Increment(scaled);
        }
    }
    // Padding to fractionCount + 1 digits leaves the integer part at least one digit before zeros
    // are stripped: 0.05 with two places scales to "5", becomes "005", and yields fraction "05"
    // and an empty integer.
    if (scaled.size() < static_cast<std::size_t>(fractionCount) + 1) {
        scaled.insert(0, fractionCount + 1 - scaled.size(), '0');
    }
    Rounded rounded;
    rounded.fraction = scaled.substr(scaled.size() - fractionCount);
    rounded.integer = scaled.substr(0, scaled.size() - fractionCount);
    rounded.integer.erase(0, rounded.integer.find_first_not_of('0'));  // all zeros: empty
    return rounded;
}

// The printed number: mantissa digits and, in exponent form, the power of ten.
struct Printed {
    Rounded mantissa;
    int exponent = 0;
    bool negative = false;
};

Printed RoundPlain(double value, const SectionLayout& layout) {
    Printed printed;
    printed.mantissa = RoundDecimal(ToDecimal(std::fabs(value)), layout.fractionPlaceholders);
    printed.negative = value < 0 && !printed.mantissa.IsZero();
    return printed;
}

// Scientific form: as many integer digits as the "0" placeholders before the point ask for
// (at least one, none when the section has only fraction placeholders).
Printed RoundScientific(double value, const SectionLayout& layout) {
    // The "0" placeholders before the point set how many digits stay left of it: "00.0E+0" keeps
    // two, "#.0E+0" one, ".00E+0" none.
    int wanted = std::max(layout.zeroPadding, 1);
    if (layout.integerPlaceholders == 0 && layout.fractionPlaceholders > 0) {
        wanted = 0;
    }
    Decimal decimal = ToDecimal(std::fabs(value));
    Printed printed;
    if (value != 0) {
        // Putting the point after wanted digits and moving the rest into the exponent keeps the
        // value: 12345 has point 5, so with one wanted digit it reads 1.2345 with exponent 4.
        printed.exponent = decimal.point - wanted;
        decimal.point = wanted;
    }
    printed.mantissa = RoundDecimal(decimal, layout.fractionPlaceholders);
    if (value != 0 && static_cast<int>(printed.mantissa.integer.size()) > wanted) {
        // 9.99 rounded to 10.0: all digits were nines, so shifting one place is exact.
        std::string all = printed.mantissa.integer + printed.mantissa.fraction;
        // With "0.00E+00", 9.996 rounds to "10" and "00"; the joined "1000" loses its last zero,
        // splits into "1" and "00", and the exponent rises by one, giving 1.00E+01.
        all.pop_back();
        printed.mantissa.integer = all.substr(0, all.size() - printed.mantissa.fraction.size());
        printed.mantissa.fraction = all.substr(printed.mantissa.integer.size());
        ++printed.exponent;
    }
    printed.negative = value < 0 && !printed.mantissa.IsZero();
    return printed;
}

// Writes the section byte by byte, the placeholders taking their share of the digits.
class SectionWriter {
  public:
    // Keeps references to layout and printed, so both must stay alive while it runs; FormatNumber
    // builds it as a temporary for one Write.
    SectionWriter(std::string_view section, const SectionLayout& layout, const Printed& printed)
        : section_(section), layout_(layout), printed_(printed) {
        digits_ = printed.mantissa.integer;
        if (static_cast<int>(digits_.size()) < layout.zeroPadding) {
            // Z supplies leading zeros: "000" with digits "7" prints "007", and a value below one
            // prints "0" under "0.00" and nothing under "#.00".
            digits_.insert(0, layout.zeroPadding - digits_.size(), '0');
        }
        fraction_ = printed.mantissa.fraction;
        fraction_.erase(fraction_.find_last_not_of('0') + 1);
        const auto& settings = CurrentDateTextSettings();
        thousands_ = settings.thousandSeparator;
        decimalPoint_ = settings.decimalSeparator;
    }

    void Write(std::string& out) {
        std::size_t i = 0;
        while (i < section_.size()) {
            const char c = section_[i];
            if (IsQuote(c)) {
                const std::size_t end = SkipQuoted(section_, i);
                // The quote characters are not copied: "'kg'" gives kg, and an unclosed quote
                // copies the rest of the section.
                const std::size_t close = (end > i + 1 && section_[end - 1] == c) ? end - 1 : end;
                out.append(section_.substr(i + 1, close - i - 1));
                i = end;
            } else if (!inExponent_ && IsExponentAt(section_, i)) {
                i = WriteExponent(out, i);
            } else if (IsPlaceholder(c)) {
                if (!inExponent_) {
                    WritePlaceholder(out, i);
                }
                ++i;
            } else if (c == '.' || c == ',') {
                // Commas and any later point print nothing here: grouping comes from
                // layout_.grouping, and the decimal separator is written before the first fraction
                // digit that appears.
                if (c == '.' && !pastPoint_) {
                    pastPoint_ = true;
                    WriteIntegerDigitsIfUnplaced(out);
                }
                ++i;
            } else {
                out.push_back(c);
                ++i;
            }
        }
    }

  private:
    void WritePlaceholder(std::string& out, std::size_t index) {
        if (pastPoint_) {
            WriteFractionPlaceholder(out, index);
            return;
        }
        const int count = layout_.integerPlaceholders;
        const int length = static_cast<int>(digits_.size());
        const int j = integerSeen_++;
        // Surplus integer digits all go to the first placeholder: "##0" with "12345" writes "123",
        // then "4" and "5". With fewer digits the leading placeholders stay empty.
        if (length > count) {
            const int surplus = length - count;
            WriteDigits(out, j == 0 ? 0 : surplus + j, surplus + j + 1);
        } else if (j >= count - length) {
            const int at = j - (count - length);
            WriteDigits(out, at, at + 1);
        }
    }

    void WriteFractionPlaceholder(std::string& out, std::size_t index) {
        char digit = 0;
        if (fractionSeen_ < fraction_.size()) {
            digit = fraction_[fractionSeen_];
        } else if (layout_.lastZero != std::string_view::npos && index <= layout_.lastZero) {
            digit = '0';
        }
        ++fractionSeen_;
        if (digit == 0) {
            return;
        }
        if (!pointWritten_) {
            pointWritten_ = true;
            if (decimalPoint_ != 0) {
                out.push_back(decimalPoint_);
            }
        }
        out.push_back(digit);
    }

    // Digits [from, to) of the printed integer digits, with grouping by three from the right.
    void WriteDigits(std::string& out, int from, int to) {
        const int length = static_cast<int>(digits_.size());
        for (int k = from; k < to; ++k) {
            out.push_back(digits_[k]);
            const int atAndRight = length - k;
            // atAndRight counts this digit and those after it, so a separator follows when three,
            // six or more digits remain: "1234567" gives "1,234,567".
            if (layout_.grouping && thousands_ != 0 && atAndRight >= 4 && atAndRight % 3 == 1) {
                out.push_back(thousands_);
            }
        }
        integerPlaced_ = true;
    }

    // A section without integer placeholders still shows the integer digits, before the point.
    void WriteIntegerDigitsIfUnplaced(std::string& out) {
        // A section with no integer placeholder, such as ".00", prints all integer digits once,
        // when the point or exponent is reached.
        if (layout_.integerPlaceholders == 0 && !integerPlaced_) {
            WriteDigits(out, 0, static_cast<int>(digits_.size()));
        }
    }

    std::size_t WriteExponent(std::string& out, std::size_t i) {
        WriteIntegerDigitsIfUnplaced(out);
        inExponent_ = true;
        out.push_back(section_[i]);
        const bool alwaysSign = section_[i + 1] == '+';
        if (printed_.exponent < 0) {
            out.push_back('-');
        } else if (alwaysSign) {
            out.push_back('+');
        }
        std::string digits = std::to_string(std::abs(printed_.exponent));
        if (static_cast<int>(digits.size()) < layout_.exponentMinDigits) {
            digits.insert(0, layout_.exponentMinDigits - digits.size(), '0');
        }
        out.append(digits);
        i += 2;
        // The exponent's own placeholders were counted into exponentMinDigits, so they are
        // skipped; placeholders later in the section print nothing because inExponent_ stays set.
        while (i < section_.size() && IsPlaceholder(section_[i])) {
            ++i;
        }
        return i;
    }

    std::string_view section_;
    const SectionLayout& layout_;
    const Printed& printed_;
    std::string digits_;    // integer digits S, padded with zeros to Z
    std::string fraction_;  // fraction digits without trailing zeros
    char thousands_ = ',';
    char decimalPoint_ = '.';
    int integerSeen_ = 0;
    std::size_t fractionSeen_ = 0;
    bool pastPoint_ = false;
    bool pointWritten_ = false;
    bool integerPlaced_ = false;
    bool inExponent_ = false;
};

// The general form for what a pattern cannot show: up to 15 significant digits.
std::string GeneralText(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    char buffer[40];
    // "%.15G" gives at most 15 significant digits and switches to exponent form for large or small
    // magnitudes: 1e18 prints "1E+18".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text(buffer);
    const char point = CurrentDateTextSettings().decimalSeparator;
    for (char& c : text) {
        if (c == '.') {
            c = point;
        }
    }
    // A decimal separator of zero turns the point into a null byte, which is removed.
    std::erase(text, '\0');
    return text;
}

Printed RoundFor(double value, const SectionLayout& layout) {
    return layout.exponent ? RoundScientific(value, layout) : RoundPlain(value, layout);
}

}  // namespace

std::string FormatNumber(std::string_view pattern, double value) {
    if (pattern.size() > kMaxPatternLength) {
        throw EConvertError("Format string too long");
    }
    const auto sections = SplitSections(pattern);
    if (sections[0].empty() || !std::isfinite(value) || std::fabs(value) >= 1e18) {
        return GeneralText(value);
    }
    bool first = true;
    std::string_view section = sections[0];
    // The negative section prints the magnitude and supplies any sign itself: "0;(0)" shows -5 as
    // "(5)".
    if (value < 0 && !sections[1].empty()) {
        section = sections[1];
        first = false;
    }
    SectionLayout layout = ScanSection(section);
    Printed printed = RoundFor(value, layout);
    // A value that rounds to zero switches to the third section, or the first, and is rounded
    // again as 0.0 so no minus appears: "0;(0);'nil'" shows -0.001 as "nil", and "0.0" shows -0.01
    // as "0.0".
    if (printed.mantissa.IsZero()) {
        first = sections[2].empty();
        section = first ? sections[0] : sections[2];
        layout = ScanSection(section);
        printed = RoundFor(0.0, layout);
    }
    std::string out;
    if (printed.negative && first) {
        out.push_back('-');
    }
    SectionWriter(section, layout, printed).Write(out);
    return out;
}

std::string IntegerText(std::int32_t value) {
    return std::to_string(value);
}

std::string FormatTemplate(std::string_view templ, std::int32_t value) {
    std::string out;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // "%%" gives "%" and "%d" gives the value; any other "%" is copied, so "100%% of %d" with
        // 5 gives "100% of 5".
        if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == '%') {
            out.push_back('%');
            ++i;
        } else if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == 'd') {
            out.append(IntegerText(value));
            ++i;
        } else {
            out.push_back(templ[i]);
        }
    }
    return out;
}

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Leading zeros do not count toward the eight digits that fill 32 bits, so "0x000000FF" is
        // accepted; "FFFFFFFF" converts to -1.
        if (significant > 0 || digit != 0) {
            if (++significant > 8) {
                return std::nullopt;
            }
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // The negative limit is one larger, so "-2147483648" is accepted; checking after each digit
    // keeps value well inside 64 bits.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
    // Only leading spaces are skipped; trailing ones make the digit parsers refuse the text, so
    // "12 " has no value.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    // A sign allows only decimal digits after it, so "-$10" is refused.
    if (text[0] == '-' || text[0] == '+') {
        return ParseDecimal(text.substr(1), text[0] == '-');
    }
    // "$", "x", "X", "0x" or "0X" mark hexadecimal; a prefix alone has no digits and gives no
    // value.
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') {
        return ParseHex(text.substr(1));
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHex(text.substr(2));
    }
    return ParseDecimal(text, false);
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
    if (auto value = ParseIntegerText(text)) {
        return *value;
    }
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace lumivo
