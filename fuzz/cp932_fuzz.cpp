// Utf8ToCp932 and Cp932ToUtf8, which convert with tables generated from ICU at build time.
//
// Property: for any bytes, both conversions give what ICU's converter (with the code page's
// corrections) gives: the same characters, the same "?" and U+FFFD for what has no form, the same
// reading of broken sequences.

#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/text/icu_reference/icu_cp932.h"

using namespace lumivo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LUMIVO_FUZZ_REQUIRE(Cp932ToUtf8(bytes) == IcuCp932ToUtf8(bytes));
    LUMIVO_FUZZ_REQUIRE(Utf8ToCp932(bytes) == IcuUtf8ToCp932(bytes));
    return 0;
}
