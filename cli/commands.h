#pragma once

#include <iosfwd>

#include "calendar/day_serial.h"
#include "cli/arguments.h"

namespace lumivo::cli {

// Each command writes its texts to out and its notices to err; errors are thrown (AppError).
void RunShow(const Arguments& args, std::ostream& out);
void RunEvents(const Arguments& args, std::ostream& out, std::ostream& err);
void RunTable(const Arguments& args, std::ostream& out, std::ostream& err);

// The --on date, or today.
DaySerial ReferenceDate(const Arguments& args);

}  // namespace lumivo::cli
