#pragma once

#include <cstdint>

// The code page 932 conversion tables, generated at build time from ICU's "windows-31j" converter
// with the code page's corrections (platform/text/cp932_corrections.h) by
// platform/text/generate/generate_cp932_table.cpp.
namespace lumivo::cp932_table {

// Decoding. kByteToUnicode gives a single byte's code point, or kLeadByte for a byte that starts a
// two-byte character; kPairToUnicode[kLeadRow[lead] - 1][second] gives the pair's code point,
// U+FFFD for a pair without one, or kSecondByteApart when the second byte is no part of the
// character (the lead byte alone is then broken and the second byte is read on its own).
inline constexpr std::uint16_t kLeadByte = 0xFFFE;
inline constexpr std::uint16_t kSecondByteApart = 0xFFFF;
extern const std::uint16_t kByteToUnicode[256];
extern const std::uint8_t kLeadRow[256];  // 0 for a byte that is no lead byte
extern const std::uint16_t kPairToUnicode[][256];

// Encoding. In the Basic Multilingual Plane, kUnicodeToCp932[kUnicodeBlock[c >> 8]][c & 0xFF] is
// 0x00XX for one byte, 0xLLTT for a lead and a second byte, kNoForm (written as "?") or kDropped:
// ICU writes nothing for a default-ignorable code point without a form (a soft hyphen, a
// zero-width space). Beyond it no code point has a form; those in kDroppedBeyondBmp are dropped.
inline constexpr std::uint16_t kNoForm = 0xFFFF;
inline constexpr std::uint16_t kDropped = 0xFFFE;
extern const std::uint8_t kUnicodeBlock[256];
extern const std::uint16_t kUnicodeToCp932[][256];

struct CodePointRange {
    char32_t first;
    char32_t last;
};
extern const CodePointRange kDroppedBeyondBmp[];
extern const int kDroppedBeyondBmpCount;

}  // namespace lumivo::cp932_table
