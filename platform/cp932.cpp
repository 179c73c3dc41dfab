/*
 * Converts text between UTF-8 and the windows-31j code page with ICU. Each thread opens its own
 * pair of converters on first use, and they are closed when the thread ends. Both directions run
 * through one helper: it resets both converters, converts in one call into a buffer of three times
 * the input plus 16 bytes, and returns an empty string on any ICU failure. Paths shown in messages
 * take the UTF-8 to windows-31j direction.
 */
#include "platform/cp932.h"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace lumivo {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return converter;
}

// A converter per thread: ICU converters keep state between calls.
UConverter* Cp932Converter() {
    thread_local ConverterPtr converter = [] {
        ConverterPtr c = OpenConverter("windows-31j");
        UErrorCode status = U_ZERO_ERROR;
        // Characters with no windows-31j form become "?" in the output instead of failing the
        // conversion.
        ucnv_setSubstChars(c.get(), "?", 1, &status);
        return c;
    }();
    return converter.get();
}

UConverter* Utf8Converter() {
    thread_local ConverterPtr converter = OpenConverter("UTF-8");
    return converter.get();
}

std::string Convert(UConverter* to, UConverter* from, std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // Ten input bytes get 46 bytes of room; a result that would not fit fails with an ICU error
    // and comes back empty.
    std::vector<char> out(text.size() * 3 + 16);
    UErrorCode status = U_ZERO_ERROR;
    // Resetting clears whatever state an earlier call on this thread left in either converter.
    ucnv_reset(to);
    ucnv_reset(from);
    char* target = out.data();
    const char* source = text.data();
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, source + text.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    return std::string(out.data(), target);
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
    return Convert(Cp932Converter(), Utf8Converter(), utf8);
}

std::string Cp932ToUtf8(std::string_view cp932) {
    return Convert(Utf8Converter(), Cp932Converter(), cp932);
}

std::string PathForMessage(const std::filesystem::path& path) {
    return Utf8ToCp932(path.string());
}

}  // namespace lumivo
