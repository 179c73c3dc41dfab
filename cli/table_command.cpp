#include <filesystem>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "table/person_table.h"
#include "table/table_file.h"

namespace lumivo::cli {

void RunTable(const Arguments& args, OutputFile& out, OutputFile& err) {
    const TableOperand source(args.operands[0]);
    PersonTable table;
    source.readInto(table, err);
    if (args.compact) {
        source.compact(table, err);
    }
    // Saved before printing, so a failed save prints no table.
    if (args.save) {
        About("--save", [&] { WriteTableFile(table, std::filesystem::path(*args.save)); });
    }
    WriteTableJson(out, table);
}

}  // namespace lumivo::cli
