/*
 * Checks FirstRejectedBirthday, which walks the birthday cells of person rows 1 through lastRow
 * and returns the first row the date parser refuses together with the parser's message. Each test
 * installs the English fall-back date texts and fixes today at 2024-06-15. WithBirthdays fills
 * rows from 1 upward and Rejected turns the optional result into a row and message pair. The tests
 * compare the two check kinds: as stored, every cell must parse as written, while the trimmed
 * check first trims the text and lets empty or blank cells pass.
 */
#include "table/birthday_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calendar/date_text_settings.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"

namespace lumivo {
namespace {

class BirthdayCheckTest : public ::testing::Test {
  protected:
    // The expected messages, such as "'1990/13/1' is not a valid date", are those of the fall-back
    // texts.
    void SetUp() override { InstallDateTextSettings(testing::FallBackDateTexts()); }
    // Fixed for each test so that no result depends on the day the tests run.
    testing::FixedToday today_{CivilDate{2024, 6, 15}};
};

// Rows 1..5 with these birthdays, each row named.
PersonTable WithBirthdays(const std::vector<std::string>& birthdays) {
    PersonTable table;
    for (std::size_t i = 0; i < birthdays.size(); ++i) {
        // Birthday i goes to row i + 1, so row 0 stays the header.
        const int row = static_cast<int>(i) + 1;
        table.setCell(row, PersonTable::kName, "p" + std::to_string(row));
        table.setCell(row, PersonTable::kBirthday, birthdays[i]);
    }
    return table;
}

// The rejected row and the parser's message, or 0 and "" when every row passes.
std::pair<int, std::string> Rejected(const PersonTable& table, int lastRow, BirthdayCheck check) {
    const std::optional<RejectedBirthday> rejected = FirstRejectedBirthday(table, lastRow, check);
    return rejected ? std::pair{rejected->row, rejected->error.message()}
                    : std::pair{0, std::string()};
}

TEST_F(BirthdayCheckTest, BothChecksStopAtTheFirstDateTheParserRefuses) {
    // Row 2 has month 13 and row 3 a 30th of February; both checks stop at row 2, so only its
    // message is reported.
    const PersonTable table = WithBirthdays({"1990/5/22", "1990/13/1", "1990/2/30", "5/22"});
    for (BirthdayCheck check :
         {BirthdayCheck::kEveryCellAsStored, BirthdayCheck::kGivenCellsTrimmed}) {
        EXPECT_EQ(Rejected(table, 5, check),
                  std::pair(2, std::string("'1990/13/1' is not a valid date")));
        EXPECT_EQ(Rejected(table, 1, check).first, 0);  // rows after lastRow are not read
    }
    // Padding spaces, a date without a year, a two-digit year and year 1 all pass both checks.
    const PersonTable good = WithBirthdays({"1990/5/22", " 1992/1/2 ", "5/22", "24/2/29", "1/1/1"});
    EXPECT_EQ(Rejected(good, 5, BirthdayCheck::kEveryCellAsStored).first, 0);
    EXPECT_EQ(Rejected(good, 5, BirthdayCheck::kGivenCellsTrimmed).first, 0);
}

TEST_F(BirthdayCheckTest, BlankAndControlBytesPassOnlyTheTrimmedCheck) {
    const struct {
        const char* birthday;
        int asStored;  // the row each check rejects, 0 for none
        int trimmed;
    } cases[] = {
        {"", 2, 0},
        {" ", 2, 0},
        {"\t\r\n", 2, 0},
        {"\t1990/5/22", 2, 0},
        {"1990/5/22\r", 2, 0},
        {"  1990/5/22  ", 0, 0},  // the parser skips spaces by itself
        {"\t1990/2/30", 2, 2},
    };
    for (const auto& c : cases) {
        const PersonTable table = WithBirthdays({"1990/5/22", c.birthday, "1992/1/2"});
        // lastRow 3 stops at the last filled row, because the as-stored check refuses empty cells,
        // as the "" case shows, and rows 4 and 5 are empty.
        EXPECT_EQ(Rejected(table, 3, BirthdayCheck::kEveryCellAsStored).first, c.asStored)
            << c.birthday;
        // lastRow 5 also reads the empty rows 4 and 5, which the trimmed check lets pass.
        EXPECT_EQ(Rejected(table, 5, BirthdayCheck::kGivenCellsTrimmed).first, c.trimmed)
            << c.birthday;
    }
    // The trimmed check reports the parser's message on the trimmed text.
    EXPECT_EQ(
        Rejected(WithBirthdays({"\t1990/2/30 "}), 5, BirthdayCheck::kGivenCellsTrimmed).second,
        "'1990/2/30' is not a valid date");
}

TEST_F(BirthdayCheckTest, RowsAreThePersonRowsWhateverTheCount) {
    PersonTable table = WithBirthdays({"1990/5/22", "1990/5/22", "1990/5/22", "1990/5/22", "x"});
    table.setCell(0, PersonTable::kBirthday, "header");  // row 0 is never a birthday
    // Rows 6 to 9 hold no birthdays, yet the check stops at row 5, whose "x" is refused first.
    EXPECT_EQ(Rejected(table, 9, BirthdayCheck::kEveryCellAsStored).first, 5);
    EXPECT_EQ(Rejected(table, 4, BirthdayCheck::kEveryCellAsStored).first, 0);
    // Zero or a negative lastRow reads no row at all, so nothing is rejected.
    EXPECT_EQ(Rejected(table, 0, BirthdayCheck::kEveryCellAsStored).first, 0);
    EXPECT_EQ(Rejected(table, -3, BirthdayCheck::kEveryCellAsStored).first, 0);
    // A row without a name is checked as well.
    table.setCell(5, PersonTable::kName, "");
    // Row 5 is refused even with its name cleared, so rows are chosen by number alone.
    EXPECT_EQ(Rejected(table, 5, BirthdayCheck::kGivenCellsTrimmed).first, 5);
}

}  // namespace
}  // namespace lumivo
