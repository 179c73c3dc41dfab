/*
 * Wraps ICU's "windows-31j" and UTF-8 converters as two string conversions for the reference path.
 * Each thread opens its own pair on first use. Every conversion resets both converters and runs
 * ucnv_convertEx in a single pass. Three control bytes are swapped to the code page's values after
 * encoding and from them before decoding. Characters ICU leaves unassigned get their best-fit
 * bytes through a callback, and otherwise the substitution "?".
 */
#include "platform/text/icu_reference/icu_cp932.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/text/cp932_corrections.h"

namespace lumivo {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    // The caller receives a null converter when ICU cannot open the name.
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return converter;
}

// A character ICU's converter has no form for: the code page's best fit, else "?".
void WriteBestFit(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                  int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                  UErrorCode* status) {
    // Only unassigned characters look for a best fit; illegal or irregular input goes straight to
    // substitution.
    if (reason == UCNV_UNASSIGNED) {
        const auto* fit = std::find_if(
            kCp932BestFit.begin(), kCp932BestFit.end(),
            [&](const BestFit& f) { return f.codePoint == static_cast<char32_t>(codePoint); });
        if (fit != kCp932BestFit.end()) {
            const char bytes[2] = {static_cast<char>(fit->cp932 >> 8),
                                   static_cast<char>(fit->cp932 & 0xFF)};
            *status = U_ZERO_ERROR;
            ucnv_cbFromUWriteBytes(args, bytes, 2, 0, status);
            return;
        }
    }
    // Writes the substitution "?" set on the converter.
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(context, args, codeUnits, length, codePoint, reason, status);
}

// A converter per thread: ICU converters keep state between calls.
UConverter* Cp932Converter() {
    thread_local ConverterPtr converter = [] {
        ConverterPtr c = OpenConverter("windows-31j");
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setSubstChars(c.get(), "?", 1, &status);
        ucnv_setFromUCallBack(c.get(), WriteBestFit, nullptr, nullptr, nullptr, &status);
        return c;
    }();
    return converter.get();
}

// ICU's converter permutes three control bytes: 0x1A <-> U+001C, 0x1C <-> U+007F and
// 0x7F <-> U+001A. None of them can be the second byte of a character, so they are put right
// byte by byte: before reading code page 932 text, and after writing it.
char IcuControlByte(char cp932) {
    // The inverse of Cp932ControlByte: 0x1A becomes 0x7F, which ICU decodes as U+001A, the code
    // page's value.
    switch (cp932) {
        case 0x1A:
            return 0x7F;
        case 0x1C:
            return 0x1A;
        case 0x7F:
            return 0x1C;
        default:
            return cp932;
    }
}

char Cp932ControlByte(char icu) {
    switch (icu) {
        case 0x7F:
            return 0x1A;
        case 0x1A:
            return 0x1C;
        case 0x1C:
            return 0x7F;
        default:
            return icu;
    }
}

UConverter* Utf8Converter() {
    thread_local ConverterPtr converter = OpenConverter("UTF-8");
    return converter.get();
}

std::string Convert(UConverter* to, UConverter* from, std::string_view text) {
    // Returns early, so ICU is never run on empty input.
    if (text.empty()) {
        return {};
    }
    // Allows three output bytes per input byte, plus a margin.
    std::vector<char> out(text.size() * 3 + 16);
    UErrorCode status = U_ZERO_ERROR;
    // Clears any state left by an earlier conversion on this thread's converters.
    ucnv_reset(to);
    ucnv_reset(from);
    char* target = out.data();
    const char* source = text.data();
    // flush is true, so a sequence cut off at the end of the input is handled within this call.
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, source + text.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    // A failure gives an empty string, the same result as empty input.
    if (U_FAILURE(status)) {
        return {};
    }
    return std::string(out.data(), target);
}

}  // namespace

std::string IcuUtf8ToCp932(std::string_view utf8) {
    std::string cp932 = Convert(Cp932Converter(), Utf8Converter(), utf8);
    std::transform(cp932.begin(), cp932.end(), cp932.begin(), Cp932ControlByte);
    return cp932;
}

std::string IcuCp932ToUtf8(std::string_view cp932) {
    std::string icu(cp932);
    std::transform(icu.begin(), icu.end(), icu.begin(), IcuControlByte);
    return Convert(Utf8Converter(), Cp932Converter(), icu);
}

}  // namespace lumivo
