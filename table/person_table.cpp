/*
 * Gives the person table its row operations, builds the sample table and lists persons for the
 * anniversary list. moveRow rotates whole rows of cells_; SampleTable starts from texts converted
 * to code page 932 once and adds birthdays counted back from the clock's year; PersonsOf pairs
 * each person row's name cell with its birthday cell.
 */
#include "table/person_table.h"

#include <algorithm>

#include "calendar/day_serial.h"
#include "calendar/number_text.h"
#include "platform/text/cp932.h"

namespace lumivo {

void PersonTable::clearRow(int row) {
    for (std::string& text : cells_[row]) {
        text.clear();
    }
}

void PersonTable::clear() {
    for (int row = 0; row < kRows; ++row) {
        clearRow(row);
    }
}

void PersonTable::copyRowFrom(const PersonTable& source, int row) {
    cells_[row] = source.cells_[row];
}

void PersonTable::moveRow(int from, int to) {
    if (!IsPersonRow(from) || !IsPersonRow(to)) {
        return;
    }
    const auto row = [this](int index) { return cells_.begin() + index; };
    if (from < to) {
        // Moving row 1 to row 3 rotates rows 1..3 so they hold the old rows 2, 3, 1: the rows
        // between shift up one.
        std::rotate(row(from), row(from + 1), row(to + 1));
    } else {
        // Moving row 4 to row 2 rotates rows 2..4 with row 4 first, so they hold the old rows 4,
        // 2, 3.
        std::rotate(row(to), row(from), row(from + 1));
    }
}

namespace {

// The sample texts without birthdays; converted to code page 932 once.
const PersonTable& SampleTexts() {
    static const PersonTable texts = [] {
        const char* const utf8[4][2] = {
            {"名前", "ヒント表示"},
            {"太郎くん", "たろうくん"},
            {"次郎くん", "じろうくん"},
            {"花子ちゃん", "はなこちゃん"},
        };
        PersonTable table;
        for (int row = 0; row < 4; ++row) {
            table.setCell(row, PersonTable::kName, Sjis(utf8[row][0]));
            table.setCell(row, PersonTable::kReading, Sjis(utf8[row][1]));
        }
        table.setCell(0, PersonTable::kBirthday, Sjis("誕生日"));
        table.setCell(0, PersonTable::kSign, Sjis("星座"));
        return table;
    }();
    return texts;
}

}  // namespace

PersonTable SampleTable() {
    struct Birthday {
        int yearsBack;
        const char* monthAndDay;
    };
    static constexpr Birthday kBirthdays[] = {{12, "/5/22"}, {9, "/5/4"}, {7, "/12/25"}};
    PersonTable table = SampleTexts();
    const int year = YearOfDay(Today());
    for (int row = 1; row <= 3; ++row) {
        const Birthday& birthday = kBirthdays[row - 1];
        // Row 1 takes the year twelve years before the clock's year joined to /5/22, so each
        // sample person's birth year moves with the clock's year.
        table.setCell(row, PersonTable::kBirthday,
                      IntegerText(year - birthday.yearsBack) + birthday.monthAndDay);
    }
    return table;
}

std::vector<AnniversaryPerson> PersonsOf(const PersonTable& table, int personCount) {
    std::vector<AnniversaryPerson> persons;
    // A negative count gives an empty list; a count above 5 stops at row 5.
    const int last = std::clamp(personCount, 0, PersonTable::kRows - 1);
    for (int row = 1; row <= last; ++row) {
        persons.push_back(
            {table.cell(row, PersonTable::kName), table.cell(row, PersonTable::kBirthday)});
    }
    return persons;
}

}  // namespace lumivo
