/*
 * Carries out the events command: reads the table operand, compacts it to its persons, builds the
 * anniversary list for the requested number of days, then either sends it as one notification or
 * prints it as text, JSON or an iCalendar file. LoadPersons refuses the sample persons that
 * compaction would otherwise fill in, so a table without persons gives an empty list and a notice.
 */
#include "calendar/anniversary_list.h"
#include "calendar/calendar_anniversaries.h"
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

// The alarms of the calendar file, as the options set them.
CalendarAlarms AlarmsOf(const Arguments& args) {
    CalendarAlarms alarms;
    alarms.enabled = !args.noAlarm;
    // Without --alarm the minute of day keeps the CalendarAlarms default.
    alarms.minuteOfDay = args.alarmMinute.value_or(alarms.minuteOfDay);
    alarms.daysAhead = args.ahead;
    return alarms;
}

void PrintList(const std::vector<Anniversary>& list, const std::vector<AnniversaryPerson>& persons,
               const Arguments& args, OutputFile& out) {
    const OutputFormat format = args.format;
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
            out << ICalendarText(list, persons, UtcNow(), AlarmsOf(args));
            return;
    }
}

}  // namespace

std::vector<AnniversaryPerson> LoadPersons(const TableOperand& source, OutputFile& err) {
    PersonTable table;
    source.readInto(table, err);
    bool noPersons = false;
    // Compact gets an empty PersonTable as its sample table. Its callback is the only sign that no
    // row held a person, and the count it returns tells PersonsOf how many rows to take.
    const int count = Compact(table, PersonTable{}, [&](const std::string&) { noPersons = true; });
    if (noPersons) {
        source.notice(err, "the table holds no persons; nothing is listed");
        return {};
    }
    return PersonsOf(table, count);
}

void RunEvents(const Arguments& args, OutputFile& out, OutputFile& err) {
    const DaySerial currentDate = ReferenceDate(args);
    const TableOperand source(args.operands[0]);
    const std::vector<AnniversaryPerson> persons = LoadPersons(source, err);
    // The calendar file also gives a 29 February birthday on 28 February of common years.
    const bool calendarFile = args.format == OutputFormat::ICalendar;
    // About turns an AppError from building the list into a CliError naming the table file or
    // "standard input".
    const std::vector<Anniversary> list = About(source.name(), [&] {
        return calendarFile ? CalendarAnniversaries(persons, currentDate, args.days)
                            : Anniversaries(persons, currentDate, args.days);
    });
    // --notify takes the place of printing, so nothing is written to out whatever --format says.
    if (args.notify) {
        NotifyAnniversaries(list);
        return;
    }
    PrintList(list, persons, args, out);
}

}  // namespace lumivo::cli
