#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/day_serial.h"
#include "cli/arguments.h"
#include "cli/output.h"
#include "table/person_table.h"

namespace lumivo::cli {

// Each command writes its texts to out and its notices to err; errors are thrown (AppError or
// CliError).
void RunShow(const Arguments& args, OutputFile& out);
void RunEvents(const Arguments& args, OutputFile& out, OutputFile& err);
void RunTable(const Arguments& args, OutputFile& out, OutputFile& err);
void RunRemind(const Arguments& args, OutputFile& out, OutputFile& err);

// The --on date, or today.
DaySerial ReferenceDate(const Arguments& args);

// The TABLE.csv operand: a file, or "-" for standard input.
class TableOperand {
  public:
    explicit TableOperand(std::string operand) : operand_(std::move(operand)) {}
    // How messages name it: the operand as given, or "standard input".
    std::string name() const;
    // Fills rows of table from its first six lines, as ReadTableFile does; "-" reads descriptor 0
    // from where it stands (a file partly read before, a pipe, a socket). A file read as UTF-8 is
    // told on err as one line "lumivo-days: NAME: UTF-8 として読み込みました".
    void readInto(PersonTable& table, OutputFile& err) const;
    // Compacts table as the program does (Compact, with the sample table), its notice going to
    // err; returns how many rows hold a person.
    int compact(PersonTable& table, OutputFile& err) const;
    // Writes "lumivo-days: NAME: text" (UTF-8) to err as one line.
    void notice(OutputFile& err, std::string_view utf8) const;

  private:
    std::string operand_;
};

// The persons of the table as the program's start-up load finds them: read into an empty table,
// then compacted. A table without persons gives none (the program would show its sample persons
// instead, which must never reach a user's calendar or notifications) and says so on err.
std::vector<AnniversaryPerson> LoadPersons(const TableOperand& source, OutputFile& err);

// Sends the anniversaries' lines as one desktop notification; sends nothing for an empty list.
void NotifyAnniversaries(const std::vector<Anniversary>& list);

}  // namespace lumivo::cli
