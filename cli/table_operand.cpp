#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/output.h"
#include "table/compact.h"
#include "table/table_file.h"

namespace lumivo::cli {
namespace {

bool IsStandardInput(const std::string& operand) {
    return operand == "-";
}

}  // namespace

std::string TableOperand::name() const {
    return IsStandardInput(operand_) ? "standard input" : operand_;
}

void TableOperand::readInto(PersonTable& table, std::ostream& err) const {
    // The table reader stops after six lines, so a pipe is read no further than a file is.
    const TableFileEncoding encoding =
        ReadTableFile(table, IsStandardInput(operand_) ? std::filesystem::path("/dev/stdin")
                                                       : std::filesystem::path(operand_));
    if (encoding == TableFileEncoding::Utf8) {
        err << "lumivo-days: " << name() << ": ";
        PrintLine(err, ReadAsUtf8Notice());
    }
}

int TableOperand::compact(PersonTable& table, std::ostream& err) const {
    const std::string notice = "lumivo-days: " + name() + ": ";
    return Compact(table, SampleTable(), [&](const std::string& text) {
        err << notice;
        PrintLine(err, text);
    });
}

}  // namespace lumivo::cli
