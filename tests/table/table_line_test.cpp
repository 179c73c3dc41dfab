#include "table/table_line.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

using Cells = std::array<std::string, 4>;

Cells ReadLine(std::string_view line) {
    PersonTable table;
    table.setCell(2, 3, "old");
    LineToRow(table, 2, line);
    return {table.cell(2, 0), table.cell(2, 1), table.cell(2, 2), table.cell(2, 3)};
}

std::string WriteRow(const Cells& cells) {
    PersonTable table;
    for (int k = 0; k < 4; ++k) {
        table.setCell(4, k, cells[k]);
    }
    return RowToLine(table, 4);
}

struct ReadCase {
    std::string line;
    Cells cells;
};

TEST(LineToRow, ReadsFieldsAsTheFormatSays) {
    const std::string ab = Sjis("ａｂ");           // two full-width letters, lead bytes 0x82
    const std::string wideSpace = Sjis("太　郎");  // full-width space 0x81 0x40 inside
    const std::vector<ReadCase> cases = {
        {"a,,c", {"a", " ", "c", ""}},
        {"a,", {"a", " ", "", ""}},
        {"a, ", {"a", "", "", ""}},
        {",,,", {" ", " ", " ", " "}},
        {"", {"", "", "", ""}},
        {"\"\"", {" ", "", "", ""}},
        {"  a  ,  b  ", {"a", "b", "", ""}},
        {"a b,c", {"a", "b", "c", ""}},
        {"\"a, b\",\"c\"\"d\"", {"a, b", "c\"d", "", ""}},
        {"\"ab\"cd,e", {"ab", "cd", "e", ""}},
        {"ab\"cd\",e", {"ab\"cd\"", "e", "", ""}},
        {"a,b,c,d,e", {"a", "b", "c", "d"}},
        {"a b c d e,f", {"a", "b", "c", "d"}},
        {"\tx\t,\x1fy", {"x", "y", "", ""}},
        {ab + "," + wideSpace, {ab, wideSpace, "", ""}},
        // A field that never closes takes the rest of the line, doubled marks read as one.
        {"a,\"b,c\"\"d e", {"a", "b,c\"d e", "", ""}},
        {"a,\"", {"a", " ", "", ""}},
        // A lead byte takes the next byte with it, unless that byte is a comma, a quotation
        // mark or a blank: a lead byte without its second byte then stands alone.
        {"\x81@,b", {"\x81@", "b", "", ""}},
        {"\x81,b,c", {"\x81", "b", "c", ""}},
        {"\"\x81\"\",d", {"\x81\",d", "", "", ""}},
        {"\"\x81\",d", {"\x81", "d", "", ""}},
        {"\x81 b", {"\x81", "b", "", ""}},
        {"x\x81", {"x\x81", "", "", ""}},
        // 0x00 ends the text.
        {std::string("a,b\0,c", 6), {"a", "b", "", ""}},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ReadLine(c.line), c.cells) << "line: " << c.line;
    }
}

TEST(RowToLine, QuotesFieldsThatNeedIt) {
    const std::string sign = Sjis("獅子(しし)座");
    const std::string wideSpace = Sjis("太　郎");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a b", "\"a b\""},
        {"a,b", "\"a,b\""},
        {"a\"b", "\"a\"\"b\""},
        {" ", "\" \""},
        {"a\tb", "\"a\tb\""},
        {"a\x01", "\"a\x01\""},
        {"", ""},
        {"plain", "plain"},
        {sign, sign},
        {wideSpace, wideSpace},
        // A lead byte before a comma or a quotation mark stands alone, as it is read back.
        {"\x81,", "\"\x81,\""},
        {"\x81\" x", "\"\x81\"\" x\""},
        {"x\x81", "x\x81"},
        {"\x81@", "\x81@"},
    };
    for (const auto& [cell, field] : cases) {
        EXPECT_EQ(WriteRow({cell, "", "", ""}), field + ",,,") << "cell: " << cell;
    }
}

TEST(RowToLine, JoinsFourFieldsWithThreeCommas) {
    EXPECT_EQ(WriteRow({"", "", "", ""}), ",,,");
    EXPECT_EQ(WriteRow({"a", "", "c", ""}), "a,,c,");
    EXPECT_EQ(WriteRow({"a", "b c", " ", "d"}), "a,\"b c\",\" \",d");
    // A 0x00 ends a cell's text.
    EXPECT_EQ(WriteRow({std::string("a\0b c", 5), "", "", ""}), "a,,,");
}

TEST(RowToLine, CellsReadBackUnchanged) {
    const Cells cells = {" lead", "trail ", "in\tner", "\"q\",c"};
    EXPECT_EQ(ReadLine(WriteRow(cells)), cells);
    const Cells special = {"\x81,", "\x81\"", "x\x81\x20y", Sjis("ヒント表示")};
    EXPECT_EQ(ReadLine(WriteRow(special)), special);
}

}  // namespace
}  // namespace lumivo
