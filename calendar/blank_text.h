#pragma once

#include <string_view>

namespace lumivo {

// "Blank" means four different things in the tables and texts; each has its own name here, and
// none of them counts the full-width space (0x81 0x40) as blank.

// 1. A blank cell: nothing but bytes 0x00..0x20 (control bytes and the space). Whether a name,
//    birthday or sign cell counts as given, and which rows Compact keeps, go by this.
constexpr bool IsCellBlankByte(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}
// The cell's text without leading and trailing cell blank bytes.
std::string_view TrimCellBlanks(std::string_view text);
// Empty after TrimCellBlanks.
bool IsBlankCell(std::string_view text);

// 2. An empty cell: no bytes at all. Only Compact's count of the sample rows goes by this.
constexpr bool IsEmptyCell(std::string_view text) {
    return text.empty();
}

// 3. A field blank of a table file line: bytes 0x01..0x20 (0x00 has already ended the line's
//    text). They separate fields, are skipped around them, and make a field quoted on writing.
constexpr bool IsFieldBlankByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x01 && b <= 0x20;
}

// 4. A parser space: the byte 0x20 alone. The date and integer parsers skip it; a tab or a line
//    break makes their text invalid.
constexpr bool IsParserSpace(char c) {
    return c == ' ';
}
// The text from its first byte that is not a parser space.
constexpr std::string_view SkipParserSpaces(std::string_view text) {
    while (!text.empty() && IsParserSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace lumivo
