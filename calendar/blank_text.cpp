/*
 * Trims cell-blank bytes from both ends of a view without copying; a cell is blank when nothing is
 * left.
 */
#include "calendar/blank_text.h"

namespace lumivo {

std::string_view TrimCellBlanks(std::string_view text) {
    while (!text.empty() && IsCellBlankByte(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsCellBlankByte(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsBlankCell(std::string_view text) {
    return TrimCellBlanks(text).empty();
}

}  // namespace lumivo
