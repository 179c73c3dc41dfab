#include "calendar/anniversary_list.h"
#include "calendar/icalendar.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/output.h"
#include "platform/time/utc_clock.h"
#include "table/compact.h"
#include "table/person_table.h"

namespace lumivo::cli {
namespace {

// The persons of the table as the program's start-up load finds them: read into an empty table,
// then compacted. A table without persons lists nothing (the program would show its sample
// persons instead, which must never reach a user's calendar or notifications) and says so on
// err.
std::vector<AnniversaryPerson> LoadPersons(const TableOperand& source, OutputFile& err) {
    PersonTable table;
    source.readInto(table, err);
    bool noPersons = false;
    const int count = Compact(table, PersonTable{}, [&](const std::string&) { noPersons = true; });
    if (noPersons) {
        source.notice(err, "the table holds no persons; nothing is listed");
        return {};
    }
    return PersonsOf(table, count);
}

void PrintList(const std::vector<Anniversary>& list, const std::vector<AnniversaryPerson>& persons,
               OutputFormat format, OutputFile& out) {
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

void RunEvents(const Arguments& args, OutputFile& out, OutputFile& err) {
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
