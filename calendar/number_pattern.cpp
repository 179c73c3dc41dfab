/*
 * Reads the structure of a number pattern. SplitSections cuts it into sections at ";" outside
 * quotes, and ScanSection counts one section's placeholders into a SectionLayout. Both step over
 * quoted text with SkipQuoted, so a quoted ";", ".", "," or placeholder stays literal.
 */
#include "calendar/number_pattern.h"

#include <algorithm>

namespace lumivo {

std::size_t SkipQuoted(std::string_view text, std::size_t i) {
    // A quote closes only on its own character, so a "'" inside double quotes is literal; with no
    // closing quote, the rest of the text is quoted.
    const std::size_t close = text.find(text[i], i + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

bool IsExponentAt(std::string_view section, std::size_t i) {
    return (section[i] == 'E' || section[i] == 'e') && i + 1 < section.size() &&
           (section[i + 1] == '+' || section[i + 1] == '-');
}

std::array<std::string_view, 3> SplitSections(std::string_view pattern) {
    std::array<std::string_view, 3> sections;
    std::size_t start = 0;
    std::size_t count = 0;
    std::size_t i = 0;
    // Only two ";" end sections here; the third section ends at the next ";" outside quotes and
    // the rest is dropped: "a;b;c;d" gives "a", "b" and "c".
    while (i < pattern.size() && count < 2) {
        if (IsQuote(pattern[i])) {
            i = SkipQuoted(pattern, i);
        } else if (pattern[i] == ';') {
            sections[count++] = pattern.substr(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    std::size_t end = start;
    while (end < pattern.size() && pattern[end] != ';') {
        end = IsQuote(pattern[end]) ? SkipQuoted(pattern, end) : end + 1;
    }
    sections[count] = pattern.substr(start, std::min(end, pattern.size()) - start);
    return sections;
}

SectionLayout ScanSection(std::string_view section) {
    SectionLayout layout;
    int firstZero = -1;  // among the placeholders before the point
    bool afterPoint = false;
    std::size_t i = 0;
    while (i < section.size()) {
        const char c = section[i];
        if (IsQuote(c)) {
            i = SkipQuoted(section, i);
            continue;
        }
        // Only the first exponent mark counts; the placeholders after it set the minimum exponent
        // digits, so "0.0E+00" asks for two, and they are neither integer nor fraction
        // placeholders.
        if (IsExponentAt(section, i) && !layout.exponent) {
            layout.exponent = true;
            for (i += 2; i < section.size() && IsPlaceholder(section[i]); ++i) {
                layout.exponentMinDigits += section[i] == '0' ? 1 : 0;
            }
            continue;
        }
        if (IsPlaceholder(c) && !layout.exponent) {
            if (c == '0') {
                layout.lastZero = i;
            }
            if (afterPoint) {
                ++layout.fractionPlaceholders;
            } else {
                if (c == '0' && firstZero < 0) {
                    firstZero = layout.integerPlaceholders;
                }
                ++layout.integerPlaceholders;
            }
        } else if (c == ',') {
            layout.grouping = true;
        } else if (c == '.') {
            afterPoint = true;
        }
        ++i;
    }
    if (firstZero >= 0) {
        // "#,##0.00" has four integer placeholders with the first zero after three of them, so Z
        // is 4 - 3 = 1.
        layout.zeroPadding = layout.integerPlaceholders - firstZero;
    }
    return layout;
}

}  // namespace lumivo
