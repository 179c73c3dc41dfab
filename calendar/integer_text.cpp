/*
 * Converts between 32-bit integers and text. IntegerText prints in decimal, and FormatTemplate
 * puts a value into a printf-like template. ParseInteger reads decimal or hexadecimal text through
 * ParseIntegerText, which picks the base from the first characters and hands the digits to
 * ParseDecimal or ParseHex. Where they give no value, ParseInteger throws EConvertError.
 */
#include "calendar/number_text.h"

#include <optional>

#include "calendar/blank_text.h"
#include "platform/program/app_error.h"

namespace lumivo {

std::string IntegerText(std::int32_t value) {
    return std::to_string(value);
}

std::string FormatTemplate(std::string_view templ, std::int32_t value) {
    std::string out;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // Only "%%" and "%d" are directives; a "%" before any other character, or at the end, is
        // copied as is, so "100%% of %d" with 5 gives "100% of 5".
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
        // Leading zeros are not counted, so "00000000FF" is accepted while nine significant digits
        // are refused; eight digits fill 32 bits, and "FFFFFFFF" converts to -1.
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
    // A minus sign allows one more in magnitude, so "-2147483648" is accepted. Checking after each
    // digit keeps value far inside the 64-bit range.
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
    text = SkipParserSpaces(text);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] == '-' || text[0] == '+') {
        return ParseDecimal(text.substr(1), text[0] == '-');
    }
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
