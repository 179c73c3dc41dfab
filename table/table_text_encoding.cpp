/*
 * Decides from a table file's first lines whether they are UTF-8 or Shift-JIS, converts each line
 * to code page 932 to match, and gives the notice shown for a converted encoding.
 * TableTextEncoding parses every line with LineToRow, the same reader a load uses, so it judges
 * the cells a save would write rather than the raw bytes.
 */
#include "table/table_text_encoding.h"

#include <algorithm>

#include "calendar/blank_text.h"
#include "platform/text/cp932.h"
#include "table/person_table.h"
#include "table/table_line.h"

namespace lumivo {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

TableFileEncoding TableTextEncoding(const std::vector<std::string>& lines) {
    bool ascii = true;
    bool utf8 = true;
    bool cp932 = true;
    PersonTable cells;
    for (const std::string& line : lines) {
        // Every line reuses row 0 of the scratch table. LineToRow clears the row first, so no cell
        // of one line is left over when the next is judged.
        LineToRow(cells, 0, line);
        // A row without a name is dropped by the next Compact: what it holds must not decide
        // how the rows that stay are read, or their next load would be read otherwise.
        if (IsBlankCell(cells.cell(0, PersonTable::kName))) {
            continue;
        }
        for (int k = 0; k < PersonTable::kColumns; ++k) {
            const std::string& cell = cells.cell(0, k);
            ascii = ascii && IsAscii(cell);
            utf8 = utf8 && IsWellFormedUtf8(cell);
            cp932 = cp932 && IsWellFormedCp932(cell);
        }
    }
    // Only the first line can carry the mark, and it then decides alone. Even all-ASCII cells give
    // Utf8 here, since ASCII is well-formed UTF-8.
    if (!lines.empty() && lines.front().starts_with(kUtf8ByteOrderMark)) {
        return utf8 ? TableFileEncoding::Utf8 : TableFileEncoding::ShiftJis;
    }
    // Utf8 needs all three: some non-ASCII byte, well-formed UTF-8, and not well-formed code page
    // 932. An empty list, or one whose rows all lack a name, leaves ascii true and gives ShiftJis.
    return !ascii && utf8 && !cp932 ? TableFileEncoding::Utf8 : TableFileEncoding::ShiftJis;
}

std::string TableLineInCp932(std::string_view line, std::size_t index, TableFileEncoding encoding) {
    if (encoding == TableFileEncoding::ShiftJis) {
        return std::string(line);
    }
    // The mark is dropped only for Utf8 and only from the file's first line; Utf16 lines go
    // through Utf8ToCp932 without this step.
    if (encoding == TableFileEncoding::Utf8 && index == 0 && line.starts_with(kUtf8ByteOrderMark)) {
        line.remove_prefix(kUtf8ByteOrderMark.size());
    }
    return Utf8ToCp932(line);
}

const std::string& ReadAsNotice(TableFileEncoding encoding) {
    // The statics are built on the first call, so the returned references stay valid after it.
    static const std::string utf8 = Sjis("UTF-8 として読み込みました");
    static const std::string utf16 = Sjis("UTF-16 として読み込みました");
    static const std::string none;
    switch (encoding) {
        case TableFileEncoding::Utf8:
            return utf8;
        case TableFileEncoding::Utf16:
            return utf16;
        case TableFileEncoding::ShiftJis:
            break;
    }
    return none;
}

}  // namespace lumivo
