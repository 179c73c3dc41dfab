#pragma once

#include <optional>

#include "platform/program/app_error.h"
#include "table/person_table.h"

namespace lumivo {

// How a check of the birthdays reads the birthday cells.
enum class BirthdayCheck {
    // Every row, its cell exactly as stored: a blank birthday fails too. The main window checks
    // its persons so before it shows their buttons.
    kEveryCellAsStored,
    // Blank cells (IsBlankCell) pass; the others are parsed without their cell blanks. The
    // settings dialog checks its table so before it lets the user confirm.
    kGivenCellsTrimmed,
};

struct RejectedBirthday {
    int row;              // the table row, 1..5
    EConvertError error;  // what ParseDate said of it
};

// Parses the birthday cells of rows 1..lastRow (at most 5) in order with ParseDate and returns
// the first one it rejects; std::nullopt when every row passes.
std::optional<RejectedBirthday> FirstRejectedBirthday(const PersonTable& table, int lastRow,
                                                      BirthdayCheck check);

}  // namespace lumivo
