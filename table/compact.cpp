#include "table/compact.h"

#include <vector>

#include "calendar/blank_text.h"
#include "platform/text/cp932.h"
#include "table/table_line.h"

namespace lumivo {
namespace {

// Rows whose name is not blank, in row order, each taken through its line form.
std::vector<std::string> NamedRowLines(const PersonTable& table) {
    std::vector<std::string> lines;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        if (!IsBlankCell(table.cell(row, PersonTable::kName))) {
            lines.push_back(RowToLine(table, row));
        }
    }
    return lines;
}

// Empty cells here, not blank ones: the samples are counted as they stand.
int NamedRowCount(const PersonTable& table) {
    int count = 0;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        if (!IsEmptyCell(table.cell(row, PersonTable::kName))) {
            ++count;
        }
    }
    return count;
}

}  // namespace

int Compact(PersonTable& table, const PersonTable& samples, const PlainMessage& notify) {
    const std::vector<std::string> lines = NamedRowLines(table);
    table.clear();
    if (lines.size() > 1) {
        for (std::size_t row = 0; row < lines.size(); ++row) {
            LineToRow(table, static_cast<int>(row), lines[row]);
        }
        return static_cast<int>(lines.size()) - 1;
    }
    static const std::string kNoData = Sjis("データがありません。サンプルで設定します。");
    if (notify) {
        notify(kNoData);
    }
    table = samples;
    return NamedRowCount(table) - 1;
}

}  // namespace lumivo
