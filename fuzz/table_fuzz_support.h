#pragma once

// Shared by the table fuzz targets: a table whose every cell is marked, so that a read which
// touches a row shows, and reading file bytes in memory the way a table file is read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/person_table.h"
#include "table/table_file.h"
#include "table/table_line.h"
#include "table/table_lines.h"
#include "table/table_text_encoding.h"
#include "table/utf16_text.h"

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

// The text a table is read from: the bytes themselves, or their UTF-16 decoded to UTF-8 up to
// the first code unit that is not text (ok false then, or when the text ends in half a unit).
struct TableText {
    std::string text;
    bool utf16 = false;
    bool ok = true;
};

inline TableText TextOf(std::string_view bytes) {
    const Utf16Start start = Utf16StartOf(bytes.substr(0, kUtf16SampleBytes));
    if (start.order == Utf16Order::None) {
        return {std::string(bytes), false, true};
    }
    TableText text{{}, true, true};
    Utf16Decoder decoder(start.order);
    text.ok = decoder.decode(bytes.substr(start.markBytes), text.text) && decoder.complete();
    return text;
}

// Fills rows of table from the lines of bytes, as reading a table file does (UTF-16 decoded and
// lines in UTF-8 converted first); nullopt where the reader refuses the file (UTF-16 that is
// not well-formed before its sixth line break).
inline std::optional<PersonTable> ReadTableBytes(std::string_view bytes, PersonTable table) {
    const TableText text = TextOf(bytes);
    // With a byte after it, the text has a seventh line only when six line breaks end its first.
    if (!text.ok && SplitTableLines(text.text + "x", PersonTable::kRows + 1).size() <=
                        static_cast<std::size_t>(PersonTable::kRows)) {
        return std::nullopt;
    }
    const std::vector<std::string> lines = SplitTableLines(text.text, PersonTable::kRows);
    const TableFileEncoding encoding =
        text.utf16 ? TableFileEncoding::Utf16 : TableTextEncoding(lines);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        LineToRow(table, static_cast<int>(row), TableLineInCp932(lines[row], row, encoding));
    }
    return table;
}

}  // namespace lumivo::fuzz
