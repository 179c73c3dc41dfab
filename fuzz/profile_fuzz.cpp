// The settings file's INI text: reading a key's integer value and writing the program's keys
// into any existing text (ProfileValue, WithProfileValues, ParseInteger).
//
// Properties:
// - a value read is one line's text (lines end at LF) without surrounding blanks, and its
//   integer value is either what ParseInteger reads or the default, never an error;
// - after the program's six keys are written into any text, each reads back as written, the
//   three positions as their numbers;
// - writing the same keys again changes nothing, so the file does not grow from close to close.

#include <string>
#include <vector>

#include "calendar/number_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/profile_file.h"
#include "platform/program/app_error.h"
#include "platform/program/program_version.h"

using namespace lumivo;

namespace {

std::int32_t IntegerValue(std::string_view text, std::string_view section, std::string_view key,
                          std::int32_t fallback) {
    const std::string value = ProfileValue(text, section, key);
    LUMIVO_FUZZ_REQUIRE(value.find('\n') == std::string::npos);
    LUMIVO_FUZZ_REQUIRE(value.empty() || (value.front() != ' ' && value.back() != ' ' &&
                                          value.front() != '\t' && value.back() != '\t'));
    try {
        return ParseInteger(value);
    } catch (const EConvertError&) {
        return fallback;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::int32_t top = input.ConsumeIntegral<std::int32_t>();
    const std::int32_t left = input.ConsumeIntegral<std::int32_t>();
    const std::int32_t width = input.ConsumeIntegral<std::int32_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    for (const char* key : {"Top", "Left", "Width"}) {
        IntegerValue(text, "POSITION", key, -1);
    }

    const std::vector<ProfileEntry> entries = {
        {"PROGRAM", "Name", "lumivo"},
        {"PROGRAM", "Path", "/opt/lumivo/"},
        {"PROGRAM", "Version", std::string("V") + kProgramShortVersion},
        {"POSITION", "Top", IntegerText(top)},
        {"POSITION", "Left", IntegerText(left)},
        {"POSITION", "Width", IntegerText(width)},
    };
    const std::string written = WithProfileValues(text, entries);
    for (const ProfileEntry& entry : entries) {
        LUMIVO_FUZZ_REQUIRE(ProfileValue(written, entry.section, entry.key) == entry.value);
    }
    LUMIVO_FUZZ_REQUIRE(IntegerValue(written, "POSITION", "Top", 0) == top);
    LUMIVO_FUZZ_REQUIRE(IntegerValue(written, "POSITION", "Left", 0) == left);
    LUMIVO_FUZZ_REQUIRE(IntegerValue(written, "POSITION", "Width", 0) == width);
    LUMIVO_FUZZ_REQUIRE(WithProfileValues(written, entries) == written);
    return 0;
}
