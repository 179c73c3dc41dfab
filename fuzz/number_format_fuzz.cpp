// FormatNumber with any pattern and any value (NaN, infinities, huge, negative, fractions).
//
// Properties:
// - a pattern of up to 224 bytes never fails; a longer one fails with exactly "Format string too
//   long";
// - for a whole value within 32 bits, the pattern "0" writes IntegerText of it, "#,##0" writes
//   the same digits grouped by three, and ParseInteger reads the "0" text back as the value.

#include <cmath>
#include <string>

#include "calendar/number_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/program/app_error.h"

using namespace lumivo;

namespace {

constexpr std::size_t kMaxPattern = 224;

// The digits of an integer text grouped by three from the right with ",".
std::string Grouped(const std::string& integerText) {
    const std::size_t sign = integerText[0] == '-' ? 1 : 0;
    std::string grouped = integerText.substr(0, sign);
    const std::size_t digits = integerText.size() - sign;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += integerText[sign + i];
    }
    return grouped;
}

void CheckWholeValue(double value, const DateTextSettings& settings) {
    if (value != std::trunc(value) || std::fabs(value) > 2147483647.0) {
        return;
    }
    const auto whole = static_cast<std::int32_t>(value);
    const std::string text = IntegerText(whole);
    LUMIVO_FUZZ_REQUIRE(FormatNumber("0", value, settings) == text);
    LUMIVO_FUZZ_REQUIRE(ParseInteger(FormatNumber("0", value, settings)) == whole);
    LUMIVO_FUZZ_REQUIRE(FormatNumber("#,##0", value, settings) == Grouped(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Thousands separator "," and decimal point "." in both.
    const DateTextSettings& settings = fuzz::SettingsFor(input.ConsumeBool());
    const double value = fuzz::SerialFrom(input);
    const std::string pattern = input.ConsumeRemainingBytesAsString();

    try {
        FormatNumber(pattern, value, settings);
        LUMIVO_FUZZ_REQUIRE(pattern.size() <= kMaxPattern);
    } catch (const EConvertError& error) {
        LUMIVO_FUZZ_REQUIRE(pattern.size() > kMaxPattern);
        LUMIVO_FUZZ_REQUIRE(error.message() == "Format string too long");
    }
    CheckWholeValue(value, settings);
    return 0;
}
