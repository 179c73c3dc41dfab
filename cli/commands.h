#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/day_serial.h"
#include "cli/arguments.h"
#include "table/person_table.h"

namespace lumivo::cli {

// Each command writes its texts to out and its notices to err; errors are thrown (AppError or
// CliError).
void RunShow(const Arguments& args, std::ostream& out);
void RunEvents(const Arguments& args, std::ostream& out, std::ostream& err);
void RunTable(const Arguments& args, std::ostream& out, std::ostream& err);

// The --on date, or today.
DaySerial ReferenceDate(const Arguments& args);

// The TABLE.csv operand: a file, or "-" for standard input.
class TableOperand {
  public:
    explicit TableOperand(std::string operand) : operand_(std::move(operand)) {}
    // How messages name it: the operand as given, or "standard input".
    std::string name() const;
    // Fills rows of table from its first six lines (ReadTableFile); a file read as UTF-8 is
    // told on err as one line "lumivo-days: NAME: UTF-8 として読み込みました".
    void readInto(PersonTable& table, std::ostream& err) const;
    // Compacts table (Compact, with the sample table), each notice going to err as one line
    // "lumivo-days: NAME: text"; returns how many rows hold a person.
    int compact(PersonTable& table, std::ostream& err) const;

  private:
    std::string operand_;
};

// Sends the anniversaries' lines as one desktop notification; sends nothing for an empty list.
void NotifyAnniversaries(const std::vector<Anniversary>& list);

}  // namespace lumivo::cli
