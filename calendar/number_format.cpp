/*
 * Formats a double through a pattern of up to three ";"-separated sections: one for positive
 * values, one for negative values and one for zero. FormatNumber picks the section and ScanSection
 * reads what its placeholders ask for. RoundPlain or RoundScientific then rounds the magnitude to
 * the section's fraction places, and SectionWriter walks the section once, placing integer digits,
 * fraction digits, the exponent and literal text. Separators come from the DateTextSettings passed
 * in, or from CurrentDateTextSettings in the two-argument overload.
 */
#include "calendar/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calendar/date_text_settings.h"
#include "calendar/decimal_rounding.h"
#include "calendar/number_pattern.h"
#include "platform/program/app_error.h"

namespace lumivo {
namespace {

// Longer patterns make FormatNumber throw EConvertError before anything is parsed.
constexpr std::size_t kMaxPatternLength = 224;

// The printed number: mantissa digits and, in exponent form, the power of ten.
struct Printed {
    Rounded mantissa;
    int exponent = 0;
    bool negative = false;
};

Printed RoundPlain(double value, const SectionLayout& layout) {
    Printed printed;
    printed.mantissa = RoundDecimal(ToDecimal(std::fabs(value)), layout.fractionPlaceholders);
    // A negative value that rounds to zero, such as -0.004 with two places, carries no sign.
    printed.negative = value < 0 && !printed.mantissa.IsZero();
    return printed;
}

// Scientific form: as many integer digits as the "0" placeholders before the point ask for
// (at least one, none when the section has only fraction placeholders).
Printed RoundScientific(double value, const SectionLayout& layout) {
    int wanted = std::max(layout.zeroPadding, 1);
    if (layout.integerPlaceholders == 0 && layout.fractionPlaceholders > 0) {
        wanted = 0;
    }
    Decimal decimal = ToDecimal(std::fabs(value));
    Printed printed;
    if (value != 0) {
        // Moving the point to after wanted digits and adding the difference to the exponent keeps
        // the value: 12345 has point 5, so with one wanted digit it reads 1.2345 with exponent 4.
        printed.exponent = decimal.point - wanted;
        decimal.point = wanted;
    }
    printed.mantissa = RoundDecimal(decimal, layout.fractionPlaceholders);
    if (value != 0 && static_cast<int>(printed.mantissa.integer.size()) > wanted) {
        // 9.99 rounded to 10.0: all digits were nines, so shifting one place is exact.
        std::string all = printed.mantissa.integer + printed.mantissa.fraction;
        // With "0.00E+00", 9.996 rounds to integer "10" and fraction "00"; dropping the last zero
        // of "1000" and splitting again gives "1" and "00", and the exponent rises by one.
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
    // Holds references to layout and printed, so both must outlive the writer; FormatNumber uses
    // it as a temporary. A separator of zero in settings leaves that separator out.
    SectionWriter(std::string_view section, const SectionLayout& layout, const Printed& printed,
                  const DateTextSettings& settings)
        : section_(section), layout_(layout), printed_(printed) {
        digits_ = printed.mantissa.integer;
        if (static_cast<int>(digits_.size()) < layout.zeroPadding) {
            // Z supplies leading zeros: "000" with integer digits "7" prints "007", and a value
            // below one, with empty integer digits, prints "0" under "0.00" and nothing under
            // "#.00".
            digits_.insert(0, layout.zeroPadding - digits_.size(), '0');
        }
        fraction_ = printed.mantissa.fraction;
        // Without trailing zeros, "#" fraction placeholders print only needed digits; "0"
        // placeholders bring zeros back in WriteFractionPlaceholder.
        fraction_.erase(fraction_.find_last_not_of('0') + 1);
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
                // Only the first "." ends the integer part; commas and later points print nothing,
                // as grouping comes from layout_.grouping and the decimal point is written before
                // the first fraction digit that appears.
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
        // Surplus digits all go to the first placeholder: "##0" with "12345" writes "123", then
        // "4", then "5". With fewer digits the leading placeholders stay empty: "###0" with "12"
        // writes on the third and fourth.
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
            // A separator follows a digit when three, six or more digits remain after it:
            // "1234567" gives "1,234,567".
            if (layout_.grouping && thousands_ != 0 && atAndRight >= 4 && atAndRight % 3 == 1) {
                out.push_back(thousands_);
            }
        }
        integerPlaced_ = true;
    }

    // A section without integer placeholders still shows the integer digits, before the point.
    void WriteIntegerDigitsIfUnplaced(std::string& out) {
        if (layout_.integerPlaceholders == 0 && !integerPlaced_) {
            WriteDigits(out, 0, static_cast<int>(digits_.size()));
        }
    }

    std::size_t WriteExponent(std::string& out, std::size_t i) {
        WriteIntegerDigitsIfUnplaced(out);
        inExponent_ = true;
        out.push_back(section_[i]);
        // IsExponentAt made sure a sign follows the mark; "E+" always shows the exponent's sign,
        // "E-" only a minus.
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
std::string GeneralText(double value, char point) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text(buffer);
    for (char& c : text) {
        if (c == '.') {
            c = point;
        }
    }
    // With a decimal separator of zero the point becomes a null byte, which is removed here.
    std::erase(text, '\0');
    return text;
}

Printed RoundFor(double value, const SectionLayout& layout) {
    return layout.exponent ? RoundScientific(value, layout) : RoundPlain(value, layout);
}

}  // namespace

std::string FormatNumber(std::string_view pattern, double value, const DateTextSettings& settings) {
    if (pattern.size() > kMaxPatternLength) {
        throw EConvertError("Format string too long");
    }
    const auto sections = SplitSections(pattern);
    if (sections[0].empty() || !std::isfinite(value) || std::fabs(value) >= 1e18) {
        return GeneralText(value, settings.decimalSeparator);
    }
    bool first = true;
    std::string_view section = sections[0];
    // The negative section prints the magnitude without a "-", so "0;(0)" shows -5 as "(5)".
    if (value < 0 && !sections[1].empty()) {
        section = sections[1];
        first = false;
    }
    SectionLayout layout = ScanSection(section);
    Printed printed = RoundFor(value, layout);
    // A value that rounds to zero uses the third section, or the first if there is none, rounded
    // again as 0.0 so no minus appears: "0;(0);'nil'" shows -0.001 as "nil".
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
    SectionWriter(section, layout, printed, settings).Write(out);
    return out;
}

std::string FormatNumber(std::string_view pattern, double value) {
    return FormatNumber(pattern, value, CurrentDateTextSettings());
}

}  // namespace lumivo
