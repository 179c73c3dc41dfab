/*
 * Finds the first person row whose birthday cell ParseDate rejects, reading each cell as the
 * chosen BirthdayCheck says: as stored, or skipping blank cells and trimming the rest.
 */
#include "table/birthday_check.h"

#include <algorithm>

#include "calendar/blank_text.h"
#include "calendar/date_parse.h"

namespace lumivo {
namespace {

// The cell's text as the check parses it; std::nullopt when the cell passes unparsed.
std::optional<std::string_view> TextToParse(std::string_view cell, BirthdayCheck check) {
    if (check == BirthdayCheck::kEveryCellAsStored) {
        return cell;
    }
    if (IsBlankCell(cell)) {
        return std::nullopt;
    }
    return TrimCellBlanks(cell);
}

}  // namespace

std::optional<RejectedBirthday> FirstRejectedBirthday(const PersonTable& table, int lastRow,
                                                      BirthdayCheck check) {
    // A lastRow above 5 is capped; zero or less skips the loop and nothing is rejected.
    const int last = std::min(lastRow, PersonTable::kRows - 1);
    for (int row = 1; row <= last; ++row) {
        const std::optional<std::string_view> text =
            TextToParse(table.cell(row, PersonTable::kBirthday), check);
        if (!text) {
            continue;
        }
        try {
            ParseDate(*text);
        } catch (const EConvertError& error) {
            // The scan stops here, so later rows are not parsed and only one error reaches the
            // caller.
            return RejectedBirthday{row, error};
        }
    }
    return std::nullopt;
}

}  // namespace lumivo
