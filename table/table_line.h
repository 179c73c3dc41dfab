#pragma once

#include <string>
#include <string_view>

#include "table/person_table.h"

namespace lumivo {

// One row as a comma-separated line (no line break); fields quoted when they need it.
std::string RowToLine(const PersonTable& table, int row);

// Replaces the four cells of a row by the fields of a line. Never fails.
void LineToRow(PersonTable& table, int row, std::string_view line);

}  // namespace lumivo
