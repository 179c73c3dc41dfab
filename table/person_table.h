#pragma once

#include <array>
#include <string>
#include <vector>

#include "calendar/anniversary_list.h"

namespace lumivo {

// 6 rows x 4 columns of code page 932 texts. Row 0 is the header, rows 1..5 persons.
class PersonTable {
  public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 4;
    enum Column { kName = 0, kReading = 1, kBirthday = 2, kSign = 3 };

    const std::string& cell(int row, int column) const { return cells_[row][column]; }
    void setCell(int row, int column, std::string text) { cells_[row][column] = std::move(text); }

    // Rows 1..5, the persons' rows.
    static constexpr bool IsPersonRow(int row) { return row >= 1 && row < kRows; }

    void clearRow(int row);
    void clear();
    void copyRowFrom(const PersonTable& source, int row);
    // Moves person row `from` to row `to`; the rows between shift one place toward `from`. Does
    // nothing unless both are person rows.
    void moveRow(int from, int to);
    bool operator==(const PersonTable&) const = default;

  private:
    std::array<std::array<std::string, kColumns>, kRows> cells_;
};

// The three built-in sample persons, their birthdays counted back from the clock's year.
PersonTable SampleTable();

// Rows 1..personCount as the anniversary list reads them.
std::vector<AnniversaryPerson> PersonsOf(const PersonTable& table, int personCount);

}  // namespace lumivo
