#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivo {

// Shift-JIS (code page 932) <-> UTF-8, as the system's code page 932 converts, through tables
// generated from ICU's data at build time (platform/text/cp932_table.h).

// A character without a code page 932 form becomes "?". The forms Linux input methods type for
// characters the code page holds under another code point (〜 U+301C, − U+2212, ‖ U+2016,
// — U+2014, ¢ £ ¬) become those characters, as the system's best-fit conversion does.
std::string Utf8ToCp932(std::string_view utf8);

// Whether Utf8ToCp932 writes c as a character of the code page (itself or its best-fit form) or
// leaves it out, rather than writing "?".
bool HasCp932Form(char32_t c);

// The code point at `at` of a UTF-8 text, advancing past it. An ill-formed sequence gives one
// U+FFFD for its longest start that a well-formed sequence could have (its maximal subpart), as
// ICU reads it.
char32_t NextUtf8CodePoint(std::string_view utf8, std::size_t& at);

// Bytes without a Unicode form become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// Whether text is well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF,
// no sequence cut off.
bool IsWellFormedUtf8(std::string_view text);

// Whether text is well-formed code page 932: every byte or pair of bytes is a character the code
// page defines (no lead byte without its second byte, no pair or byte without a Unicode form).
bool IsWellFormedCp932(std::string_view text);

// A file path for a message: its UTF-8 name in code page 932, "?" where a character has no form.
std::string PathForMessage(const std::filesystem::path& path);

// For literals written in UTF-8 source: call once and keep the result, e.g.
//   static const std::string kTitle = Sjis("ルミボ");
inline std::string Sjis(std::string_view utf8) {
    return Utf8ToCp932(utf8);
}

// True when byte b starts a two-byte Shift-JIS character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace lumivo
