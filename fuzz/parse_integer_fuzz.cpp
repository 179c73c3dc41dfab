// ParseInteger on any text, and IntegerText read back.
//
// Properties:
// - ParseInteger agrees with a reference reading built on std::from_chars: leading blanks, then
//   a signed decimal number within 32 bits, or "$", "x", "X", "0x", "0X" and at most eight
//   significant hexadecimal digits taken as a bit pattern; nothing else, nothing after;
// - a refusal says exactly "'<text>' is not a valid integer value";
// - ParseInteger(IntegerText(v)) == v, also with leading blanks, "+" and as "$" hexadecimal.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "calendar/number_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/program/app_error.h"

using namespace lumivo;

namespace {

bool AllOf(std::string_view text, bool (*test)(char)) {
    for (char c : text) {
        if (!test(c)) {
            return false;
        }
    }
    return !text.empty();
}

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<std::int32_t> ReferenceHex(std::string_view digits) {
    if (!AllOf(digits, IsHex)) {
        return std::nullopt;
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ReferenceDecimal(std::string_view sign, std::string_view digits) {
    if (!AllOf(digits, IsDecimal)) {
        return std::nullopt;
    }
    const std::string text = std::string(sign == "-" ? "-" : "") + std::string(digits);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> Reference(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] == '+' || text[0] == '-') {
        return ReferenceDecimal(text.substr(0, 1), text.substr(1));
    }
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') {
        return ReferenceHex(text.substr(1));
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ReferenceHex(text.substr(2));
    }
    return ReferenceDecimal("", text);
}

std::optional<std::int32_t> TryParse(const std::string& text) {
    try {
        return ParseInteger(text);
    } catch (const EConvertError& error) {
        LUMIVO_FUZZ_REQUIRE(error.message() == "'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
}

void CheckReadBack(std::int32_t value) {
    const std::string text = IntegerText(value);
    LUMIVO_FUZZ_REQUIRE(TryParse(text) == value);
    LUMIVO_FUZZ_REQUIRE(TryParse("   " + text) == value);
    if (value >= 0) {
        LUMIVO_FUZZ_REQUIRE(TryParse("+" + text) == value);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<std::uint32_t>(value));
    LUMIVO_FUZZ_REQUIRE(TryParse(hex) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CheckReadBack(input.ConsumeIntegral<std::int32_t>());
    const std::string text = input.ConsumeRemainingBytesAsString();
    LUMIVO_FUZZ_REQUIRE(TryParse(text) == Reference(text));
    return 0;
}
