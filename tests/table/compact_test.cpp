/*
 * Checks Compact, which rewrites a PersonTable in place. It drops rows whose name cell is empty or
 * only spaces and tabs, moves the rest up without gaps and turns empty cells of kept rows into one
 * space. When no named row is left, it copies the sample table unchanged and reports a message. It
 * returns the kept row count less one, the first kept row being the header. The fixture fixes
 * today at 2005-04-01, passes SampleTable() as the samples and collects each message.
 */
#include "table/compact.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "platform/time/clock.h"
#include "tests/support/fixed_today.h"

namespace lumivo {
namespace {

class CompactTest : public ::testing::Test {
  protected:
    testing::FixedToday today_{CivilDate{2005, 4, 1}};

    int compact(PersonTable& table) {
        return Compact(table, SampleTable(),
                       [this](const std::string& text) { messages_.push_back(text); });
    }

    static PersonTable WithHeader() {
        PersonTable table;
        table.setCell(0, 0, "name");
        table.setCell(0, 1, "reading");
        return table;
    }

    std::vector<std::string> messages_;
};

TEST_F(CompactTest, HeaderOnlyFallsBackToTheSamples) {
    PersonTable table = WithHeader();
    // A row with a reading but no name is no person, so this table falls back to the samples just
    // as an empty one does.
    table.setCell(2, 1, "reading without a name");
    EXPECT_EQ(compact(table), 3);
    EXPECT_EQ(messages_,
              std::vector<std::string>{Sjis("データがありません。サンプルで設定します。")});
    EXPECT_EQ(table, SampleTable());  // copied unchanged: empty sign cells stay empty
    EXPECT_EQ(table.cell(1, 3), "");

    PersonTable empty;
    // A table with not even a header falls back too, with a second message.
    EXPECT_EQ(compact(empty), 3);
    EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(CompactTest, SampleCountIsPlainNonEmptyNamesLessOne) {
    PersonTable samples;
    samples.setCell(0, 0, "h");
    samples.setCell(1, 0, " ");  // blank, yet not empty: counted
    samples.setCell(4, 0, "x");
    PersonTable table;
    // Rows 0, 1 and 4 have non-empty names: 3 less the header gives 2; nullptr is accepted as the
    // message callback here.
    EXPECT_EQ(Compact(table, samples, nullptr), 2);
    EXPECT_EQ(table, samples);
}

TEST_F(CompactTest, ClosesGapsBetweenPersons) {
    PersonTable table = WithHeader();
    table.setCell(1, 0, "first");
    table.setCell(1, 2, "1990/1/2");
    table.setCell(2, 1, "no name");
    table.setCell(3, 0, "second");
    // Rows 1 and 3 are named and row 2 is not, so the two persons end up in rows 1 and 2 and the
    // count is 2.
    EXPECT_EQ(compact(table), 2);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(table.cell(1, 0), "first");
    EXPECT_EQ(table.cell(1, 2), "1990/1/2");
    EXPECT_EQ(table.cell(2, 0), "second");
    // Rows below the kept ones are left empty, not filled with a space.
    for (int row = 3; row < PersonTable::kRows; ++row) {
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            EXPECT_EQ(table.cell(row, column), "");
        }
    }
}

TEST_F(CompactTest, BlankNamesAreNoPersonsButFullWidthSpaceIs) {
    PersonTable table = WithHeader();
    // Spaces and tabs alone make a blank name, which is dropped, while a full-width space in Shift
    // JIS counts as a name; " b " keeps its spaces.
    table.setCell(1, 0, "  \t ");
    table.setCell(2, 0, Sjis("　"));
    table.setCell(3, 0, " b ");
    EXPECT_EQ(compact(table), 2);
    EXPECT_EQ(table.cell(1, 0), Sjis("　"));
    EXPECT_EQ(table.cell(2, 0), " b ");
}

TEST_F(CompactTest, FirstNamedRowBecomesTheHeader) {
    PersonTable table;
    // The header's name cell is only a space, so row 0 is dropped and "person one" moves up to
    // become the header, leaving a count of 1.
    table.setCell(0, 0, " ");
    table.setCell(1, 0, "person one");
    table.setCell(2, 0, "person two");
    EXPECT_EQ(compact(table), 1);
    EXPECT_EQ(table.cell(0, 0), "person one");
    EXPECT_EQ(table.cell(1, 0), "person two");
}

TEST_F(CompactTest, EmptyCellsOfKeptRowsBecomeOneSpace) {
    PersonTable table = WithHeader();
    table.setCell(1, 0, "a");
    table.setCell(1, 1, " x, \"y\" ");
    EXPECT_EQ(compact(table), 1);
    // Empty cells of the header and of person rows both become one space; text with commas and
    // quotes stays as it was.
    EXPECT_EQ(table.cell(0, 2), " ");
    EXPECT_EQ(table.cell(1, 1), " x, \"y\" ");
    EXPECT_EQ(table.cell(1, 2), " ");
    EXPECT_EQ(table.cell(1, 3), " ");
}

}  // namespace
}  // namespace lumivo
