/*
 * Checks PersonTable's cell grid and the functions around it. SampleTable's birthdays must follow
 * the year of the fixed clock. Row copy, clear and move must act on whole rows and keep " " apart
 * from "". PersonsOf must take person rows from row 1 on. Tests that fix today's date rely on
 * TearDown to release it.
 */
#include "table/person_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "platform/time/clock.h"

namespace lumivo {
namespace {

class PersonTableTest : public ::testing::Test {
  protected:
    // Releasing the fixed date after every test keeps one test's date from shifting SampleTable's
    // years in the next.
    void TearDown() override { SetFixedToday(std::nullopt); }
};

TEST_F(PersonTableTest, SampleTableCountsBackFromTheClocksYear) {
    SetFixedToday(CivilDate{2005, 12, 31});
    const PersonTable table = SampleTable();
    const char* const expected[6][4] = {
        {"名前", "ヒント表示", "誕生日", "星座"},
        {"太郎くん", "たろうくん", "1993/5/22", ""},
        {"次郎くん", "じろうくん", "1996/5/4", ""},
        {"花子ちゃん", "はなこちゃん", "1998/12/25", ""},
        {"", "", "", ""},
        {"", "", "", ""},
    };
    for (int row = 0; row < PersonTable::kRows; ++row) {
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            // Cells hold code page 932 bytes, so each expected literal goes through Sjis before
            // comparing.
            EXPECT_EQ(table.cell(row, column), Sjis(expected[row][column])) << row << column;
        }
    }
    // The years follow the clock: 2024 is 19 years after 2005, so 1993/5/22 becomes 2012/5/22.
    SetFixedToday(CivilDate{2024, 1, 1});
    EXPECT_EQ(SampleTable().cell(1, 2), "2012/5/22");
}

TEST_F(PersonTableTest, RowOperationsKeepBlankAndEmptyApart) {
    PersonTable source;
    source.setCell(2, 0, "a");
    source.setCell(2, 1, " ");
    source.setCell(3, 0, "other");
    PersonTable target;
    target.setCell(2, 3, "old");
    // Copying row 2 replaces all four of its cells, so target's "old" becomes empty, and leaves
    // row 3 alone; the single blank stays a blank.
    target.copyRowFrom(source, 2);
    EXPECT_EQ(target.cell(2, 0), "a");
    EXPECT_EQ(target.cell(2, 1), " ");
    EXPECT_EQ(target.cell(2, 3), "");
    EXPECT_EQ(target.cell(3, 0), "");

    // clearRow empties only its own row; clear then makes the table equal to a default-constructed
    // one.
    source.clearRow(2);
    EXPECT_EQ(source.cell(2, 0), "");
    EXPECT_EQ(source.cell(3, 0), "other");
    source.clear();
    EXPECT_EQ(source, PersonTable{});
}

// A table whose row r holds the cells "r0" to "r3".
PersonTable NumberedTable() {
    PersonTable table;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            table.setCell(row, column, std::to_string(row) + std::to_string(column));
        }
    }
    return table;
}

// Which original row each row now holds, checking that its four cells moved together.
std::string RowOrigins(const PersonTable& table) {
    std::string origins;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        // The first character of column 0 names the row this content came from; every cell must
        // carry the same digit, or the row was split by the move.
        const char origin = table.cell(row, 0)[0];
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            EXPECT_EQ(table.cell(row, column), std::string{origin} + std::to_string(column));
        }
        origins += origin;
    }
    return origins;
}

TEST_F(PersonTableTest, MovingAPersonRowShiftsTheRowsBetween) {
    const struct {
        int from;
        int to;
        const char* origins;  // row 0 first
    } cases[] = {
        {1, 5, "023451"},
        {5, 1, "051234"},
        {2, 4, "013425"},
        {4, 2, "014235"},
        {3, 4, "012435"},
        {3, 3, "012345"},
        // The header and rows outside the table never move.
        {0, 3, "012345"},
        {3, 0, "012345"},
        {6, 1, "012345"},
        {1, 6, "012345"},
        {-1, 2, "012345"},
    };
    for (const auto& c : cases) {
        PersonTable table = NumberedTable();
        // Moving 1 to 5 lifts row 1 out, shifts rows 2 to 5 up and puts it last, giving 023451.
        table.moveRow(c.from, c.to);
        EXPECT_EQ(RowOrigins(table), c.origins) << c.from << " -> " << c.to;
    }
}

TEST_F(PersonTableTest, PersonsOfTakesRowsOneToCount) {
    // Same year as the first test, so the birthdays are the same.
    SetFixedToday(CivilDate{2005, 6, 1});
    const PersonTable table = SampleTable();
    // A count of 2 takes rows 1 and 2, skipping the header; a count of 0 gives no persons.
    const auto persons = PersonsOf(table, 2);
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ(persons[0].name, Sjis("太郎くん"));
    EXPECT_EQ(persons[0].birthdayText, "1993/5/22");
    EXPECT_EQ(persons[1].name, Sjis("次郎くん"));
    EXPECT_EQ(PersonsOf(table, 0).size(), 0u);
}

}  // namespace
}  // namespace lumivo
