#pragma once

#include <array>
#include <cstdint>

namespace lumivo {

// Where code page 932 as the system defines it differs from ICU's "windows-31j" converter.

// Characters that Linux input methods type for characters the code page holds under another code
// point. The system's best-fit conversion for the code page writes them as those characters.
struct BestFit {
    char32_t codePoint;
    std::uint16_t cp932;  // a two-byte character, lead byte high
};
inline constexpr std::array<BestFit, 7> kCp932BestFit = {{
    {U'\u301C', 0x8160},  // WAVE DASH, stored as the full-width tilde
    {U'\u2212', 0x817C},  // MINUS SIGN, stored as the full-width hyphen-minus
    {U'\u2016', 0x8161},  // DOUBLE VERTICAL LINE, stored as PARALLEL TO
    {U'\u2014', 0x815C},  // EM DASH, stored as the horizontal bar
    {U'\u00A2', 0x8191},  // CENT SIGN
    {U'\u00A3', 0x8192},  // POUND SIGN
    {U'\u00AC', 0x81CA},  // NOT SIGN
}};

// The code page maps these control bytes to the same code points; ICU's converter permutes them
// (0x1A <-> U+001C, 0x1C <-> U+007F, 0x7F <-> U+001A).
inline constexpr std::array<unsigned char, 3> kCp932IdentityControls = {0x1A, 0x1C, 0x7F};

}  // namespace lumivo
