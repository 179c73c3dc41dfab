#include <ostream>
#include <string>

#include "calendar/anniversary_list.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "table/compact.h"
#include "table/person_table.h"
#include "table/table_file.h"

namespace lumivo::cli {

void RunEvents(const Arguments& args, std::ostream& out, std::ostream& err) {
    const DaySerial currentDate = ReferenceDate(args);
    PersonTable table;
    ReadTableFile(table, std::filesystem::path(args.operands[0]));
    const int count =
        Compact(table, SampleTable(), [&](const std::string& text) { PrintLine(err, text); });
    for (const std::string& line : AnniversaryList(PersonsOf(table, count), currentDate)) {
        PrintLine(out, line);
    }
}

}  // namespace lumivo::cli
