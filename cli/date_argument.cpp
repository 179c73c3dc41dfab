/*
 * Turns date arguments into day serials and back. ParseDateArgument first folds full-width digits
 * and separators to ASCII with HalfWidthDate, then tries the strict ISO form itself and hands any
 * other text to the program's own parser in code page 932. An EConvertError from either path is
 * thrown again with one message that quotes the argument as typed. IsoDate formats a serial for
 * output.
 */
#include "cli/date_argument.h"

#include <cstdio>
#include <optional>

#include "calendar/date_parse.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo::cli {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// "yyyy-mm-dd" exactly; anything else is left to the program's own parser.
std::optional<DaySerial> ParseIso(std::string_view text) {
    // Only the exact shape passes, so "1990-5-22" falls through to ParseDate instead of failing
    // here.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!IsDigit(text[i])) {
            return std::nullopt;
        }
    }
    DaySerial serial = 0;
    const auto part = [&](std::size_t at, std::size_t n) {
        return static_cast<std::uint16_t>(Digits(text.substr(at, n)));
    };
    if (!TryEncodeDay(part(0, 4), part(5, 2), part(8, 2), serial)) {
        // A well-shaped but impossible date such as "1990-02-30" throws here instead of returning
        // nothing, so ParseDate never gets a second try at it.
        throw EConvertError("");  // replaced by the caller's message
    }
    return serial;
}

}  // namespace

std::string HalfWidthDate(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const std::string_view rest = utf8.substr(i);
        // U+FF0D "－", U+FF0F "／" and U+FF10..U+FF19, the digits: EF BC xx.
        if (rest.size() >= 3 && rest[0] == '\xEF' && rest[1] == '\xBC') {
            const auto third = static_cast<unsigned char>(rest[2]);
            if (third >= 0x90 && third <= 0x99) {
                // Example: "１" is EF BC 91, so 0x91 - 0x90 = 1 gives '1'.
                out += static_cast<char>('0' + (third - 0x90));
                i += 2;
                continue;
            }
            if (third == 0x8D || third == 0x8F) {
                out += third == 0x8D ? '-' : '/';
                i += 2;
                continue;
            }
        }
        if (rest.starts_with("\xE2\x88\x92")) {  // U+2212 MINUS SIGN
            out += '-';
            i += 2;
            continue;
        }
        out += utf8[i];
    }
    return out;
}

DaySerial ParseDateArgument(std::string_view utf8) {
    const std::string text = HalfWidthDate(utf8);
    try {
        if (const std::optional<DaySerial> iso = ParseIso(text)) {
            return *iso;
        }
        return ParseDate(Utf8ToCp932(text));
    } catch (const EConvertError&) {
        // The message quotes utf8, the argument before folding, so the user sees exactly what they
        // typed.
        throw EConvertError("'" + Utf8ToCp932(utf8) + "' is not a valid date");
    }
}

std::string IsoDate(DaySerial serial) {
    const CivilDate date = DecodeDay(serial);
    char text[32];
    // %04d keeps a year below 1000 four digits wide: year 5 prints "0005-01-01".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace lumivo::cli
