#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace lumivo {

// Reading a number pattern: its sections, quoted texts, placeholders and exponent marks.

inline bool IsQuote(char c) {
    return c == '"' || c == '\'';
}
inline bool IsPlaceholder(char c) {
    return c == '#' || c == '0';
}

// Index just past the quoted text that starts at i (the rest of the text when unclosed).
std::size_t SkipQuoted(std::string_view text, std::size_t i);

// Whether an exponent mark ("E+", "E-", "e+", "e-") starts at i.
bool IsExponentAt(std::string_view section, std::size_t i);

// Up to three sections split at ";" outside quotes; missing ones are empty.
std::array<std::string_view, 3> SplitSections(std::string_view pattern);

// What the placeholders of one section ask for.
struct SectionLayout {
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int zeroPadding = 0;  // Z: placeholders from the first "0" to the point
    std::size_t lastZero = std::string_view::npos;  // byte index of the last "0" placeholder
    bool grouping = false;
    bool exponent = false;
    int exponentMinDigits = 0;
};

SectionLayout ScanSection(std::string_view section);

}  // namespace lumivo
