// RowToLine and LineToRow: any line read into a row, and any four cells written and read back.
//
// Property: what RowToLine writes, LineToRow reads back as the same cells, normalised as a round
// trip through a line normalises them: a cell ends at a 0x00 byte, and an empty cell comes back
// as one blank. This holds for the cells that LineToRow makes from any line and for any cells
// the program may hold, a cell that ends in a Shift-JIS lead byte without its second byte
// included: such a lead byte stands alone before the comma or quotation mark written after it.
// Also: LineToRow touches no other row.

#include <array>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/table_fuzz_support.h"
#include "table/table_line.h"

using namespace lumivo;

namespace {

constexpr int kRow = 3;
using Cells = std::array<std::string, PersonTable::kColumns>;

Cells RowOf(const PersonTable& table, int row) {
    Cells cells;
    for (int k = 0; k < PersonTable::kColumns; ++k) {
        cells[k] = table.cell(row, k);
    }
    return cells;
}

Cells ReadLine(std::string_view line) {
    PersonTable table = fuzz::MarkedTable();
    LineToRow(table, kRow, line);
    for (int row = 0; row < PersonTable::kRows; ++row) {
        if (row != kRow) {
            LUMIVO_FUZZ_REQUIRE(RowOf(table, row) == RowOf(fuzz::MarkedTable(), row));
        }
    }
    return RowOf(table, kRow);
}

std::string WriteRow(const Cells& cells) {
    PersonTable table;
    for (int k = 0; k < PersonTable::kColumns; ++k) {
        table.setCell(kRow, k, cells[k]);
    }
    return RowToLine(table, kRow);
}

Cells Normalised(Cells cells) {
    for (std::string& cell : cells) {
        cell.erase(std::min(cell.find('\0'), cell.size()));
        if (cell.empty()) {
            cell = " ";
        }
    }
    return cells;
}

void CheckRoundTrip(const Cells& cells) {
    LUMIVO_FUZZ_REQUIRE(ReadLine(WriteRow(cells)) == Normalised(cells));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        Cells cells;
        for (std::string& cell : cells) {
            cell = input.ConsumeRandomLengthString(64);
        }
        CheckRoundTrip(cells);
    } else {
        const Cells cells = ReadLine(input.ConsumeRemainingBytesAsString());
        for (const std::string& cell : cells) {
            LUMIVO_FUZZ_REQUIRE(cell.find('\0') == std::string::npos);
        }
        CheckRoundTrip(cells);
    }
    return 0;
}
