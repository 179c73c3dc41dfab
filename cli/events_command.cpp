#include <ostream>

#include "calendar/anniversary_list.h"
#include "calendar/icalendar.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/output.h"
#include "platform/utc_clock.h"
#include "table/person_table.h"

namespace lumivo::cli {
namespace {

// The table as the program's start-up load leaves it: read into an empty table, then compacted
// (the fall-back notice goes to err).
std::vector<AnniversaryPerson> LoadPersons(const TableOperand& source, std::ostream& err) {
    PersonTable table;
    source.readInto(table, err);
    return PersonsOf(table, source.compact(table, err));
}

void PrintList(const std::vector<Anniversary>& list, const std::vector<AnniversaryPerson>& persons,
               OutputFormat format, std::ostream& out) {
    switch (format) {
        case OutputFormat::Text:
            for (const Anniversary& entry : list) {
                PrintLine(out, entry.line);
            }
            return;
        case OutputFormat::Json:
            out << AnniversariesJson(list, persons);
            return;
        case OutputFormat::ICalendar:
            out << ICalendarText(list, persons, UtcNow());
            return;
    }
}

}  // namespace

void RunEvents(const Arguments& args, std::ostream& out, std::ostream& err) {
    const DaySerial currentDate = ReferenceDate(args);
    const TableOperand source(args.operands[0]);
    const std::vector<AnniversaryPerson> persons = LoadPersons(source, err);
    const std::vector<Anniversary> list =
        About(source.name(), [&] { return Anniversaries(persons, currentDate, args.days); });
    if (args.notify) {
        NotifyAnniversaries(list);
        return;
    }
    PrintList(list, persons, args.format, out);
}

}  // namespace lumivo::cli
