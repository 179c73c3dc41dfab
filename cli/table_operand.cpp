/*
 * Reads a table operand: "-" means standard input, anything else a file path. readInto reports an
 * encoding other than Shift JIS, and compaction reports each of its texts, as notices on the error
 * output prefixed with the program name and the operand's name.
 */
#include <filesystem>

#include "cli/commands.h"
#include "cli/output.h"
#include "platform/files/read_only_file.h"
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
    TableFileEncoding encoding;
    if (IsStandardInput(operand_)) {
        ReadOnlyFile input(ReadOnlyFile::StandardInput{});
        encoding = ReadTableFile(table, input, operand_);
    } else {
        encoding = ReadTableFile(table, std::filesystem::path(operand_));
    }
    if (encoding != TableFileEncoding::ShiftJis) {
        notice(err, Cp932ToUtf8(ReadAsNotice(encoding)));
    }
}

int TableOperand::compact(PersonTable& table, OutputFile& err) const {
    return Compact(table, SampleTable(),
                   [&](const std::string& text) { notice(err, Cp932ToUtf8(text)); });
}

void TableOperand::notice(OutputFile& err, std::string_view utf8) const {
    // The whole notice goes through VisibleText, so control characters in a file name cannot reach
    // the terminal.
    err << VisibleText("lumivo-days: " + name() + ": " + std::string(utf8)) << '\n';
}

}  // namespace lumivo::cli
