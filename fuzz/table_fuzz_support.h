#pragma once

// Shared by the table fuzz targets: a table whose every cell is marked, so that a read which
// touches a row shows, and reading file bytes in memory the way a table file is read.

#include <string>
#include <string_view>
#include <vector>

#include "table/person_table.h"
#include "table/table_file.h"
#include "table/table_line.h"
#include "table/table_text_encoding.h"

namespace lumivo::fuzz {

inline PersonTable MarkedTable() {
    PersonTable table;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        for (int k = 0; k < PersonTable::kColumns; ++k) {
            table.setCell(row, k, "marker");
        }
    }
    return table;
}

// Fills rows of table from the lines of bytes, as reading a table file does (lines in UTF-8
// converted first).
inline PersonTable ReadTableBytes(std::string_view bytes, PersonTable table) {
    const auto views = SplitTableLines(bytes, PersonTable::kRows);
    const std::vector<std::string> lines(views.begin(), views.end());
    const TableFileEncoding encoding = TableTextEncoding(lines);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        LineToRow(table, static_cast<int>(row), TableLineInCp932(lines[row], row, encoding));
    }
    return table;
}

}  // namespace lumivo::fuzz
