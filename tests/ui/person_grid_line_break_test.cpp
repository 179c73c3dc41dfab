#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "table/person_table.h"
#include "table/table_file.h"
#include "table/table_lines.h"
#include "ui/dialogs/person_grid_model.h"

namespace lumivo {
namespace {

// A name pasted with line breaks must not split its row when the table is saved and read back.
TEST(PersonGridModelTest, PastedLineBreaksBecomeBlanksSoTheSavedRowStaysWhole) {
    PersonGridModel model;
    PersonTable table;
    table.setCell(1, PersonTable::kName, "a");
    table.setCell(1, PersonTable::kBirthday, "1990/5/22");
    model.setTable(table);

    const QModelIndex nameCell = model.index(0, PersonTable::kName);  // grid row 0 = table row 1
    ASSERT_TRUE(model.setData(nameCell, QStringLiteral("山田\r\n太郎\nb"), Qt::EditRole));
    EXPECT_EQ(model.table().cell(1, PersonTable::kName), Sjis("山田  太郎 b"));

    const std::string bytes = TableFileBytes(model.table());
    const auto lines = SplitTableLines(bytes, PersonTable::kRows);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "\"" + Sjis("山田  太郎 b") + "\",,1990/5/22,");
}

}  // namespace
}  // namespace lumivo
