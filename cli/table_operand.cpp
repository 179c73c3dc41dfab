#include <filesystem>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/standard_input_table.h"
#include "platform/text/cp932.h"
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

void TableOperand::readInto(PersonTable& table, OutputFile& err) const {
    if (IsStandardInput(operand_)) {
        ReadTableFromStandardInput(table);
    } else if (ReadTableFile(table, std::filesystem::path(operand_)) == TableFileEncoding::Utf8) {
        notice(err, Cp932ToUtf8(ReadAsUtf8Notice()));
    }
}

int TableOperand::compact(PersonTable& table, OutputFile& err) const {
    return Compact(table, SampleTable(),
                   [&](const std::string& text) { notice(err, Cp932ToUtf8(text)); });
}

void TableOperand::notice(OutputFile& err, std::string_view utf8) const {
    err << VisibleText("lumivo-days: " + name() + ": " + std::string(utf8)) << '\n';
}

}  // namespace lumivo::cli
