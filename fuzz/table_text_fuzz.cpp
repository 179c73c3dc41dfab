// The byte-level part of reading a table file, without the disk: the one line splitter and
// LineToRow on any bytes, then writing (TableFileBytes) and reading again, with and without
// Compact.
//
// Properties:
// - the splitter cuts the lines as a plain byte-by-byte reading of the rules does (CR, LF or
//   CR LF end a line, LF CR is two breaks, a break at the end adds no line, 0x00 ends the text),
//   and cuts the same lines whatever pieces the bytes arrive in (a reader's chunks: a CR LF or
//   a line split between two of them);
// - reading fills one row per line, at most six, and leaves the other rows as they were;
// - the written bytes are six lines, each ended by CR LF, and read back as the same table with
//   empty cells as one blank (no cell read from a line holds CR or LF);
// - after a load and Compact, the bytes written stay the same from save to save: reading them
//   and compacting again writes them unchanged. When Compact fell back to the samples, whose
//   empty cells come back as blanks, that holds from the second save on.
// Written bytes that read as UTF-8 (the cells kept were UTF-8 although the whole file was not)
// are converted once when read back, and the samples may be taken at that load; the bytes then
// stay the same from the third save on.

#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/table_fuzz_support.h"
#include "table/compact.h"
#include "table/table_file.h"
#include "table/table_line.h"
#include "table/table_lines.h"
#include "table/table_text_encoding.h"

using namespace lumivo;

namespace {

constexpr std::size_t kRows = PersonTable::kRows;

std::vector<std::string> ReferenceLines(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::string current;
    bool open = false;  // bytes seen since the last break
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            current += c;
            open = true;
        }
    }
    if (open) {
        lines.push_back(current);
    }
    if (lines.size() > kRows) {
        lines.resize(kRows);
    }
    return lines;
}

bool SameRow(const PersonTable& a, const PersonTable& b, std::size_t row) {
    for (int k = 0; k < PersonTable::kColumns; ++k) {
        if (a.cell(static_cast<int>(row), k) != b.cell(static_cast<int>(row), k)) {
            return false;
        }
    }
    return true;
}

PersonTable WithBlanksForEmpty(PersonTable table) {
    for (int row = 0; row < PersonTable::kRows; ++row) {
        for (int k = 0; k < PersonTable::kColumns; ++k) {
            if (table.cell(row, k).empty()) {
                table.setCell(row, k, " ");
            }
        }
    }
    return table;
}

// The lines of bytes fed in pieces whose sizes run through 1..7, starting at `first`.
std::vector<std::string> SplitInPieces(std::string_view bytes, std::size_t first) {
    TableLineSplitter splitter(kRows);
    bool more = true;
    for (std::size_t pos = 0, size = first; more && pos < bytes.size(); size = size % 7 + 1) {
        more = splitter.feed(bytes.substr(pos, size));
        pos += size;
    }
    if (more) {
        splitter.finish();
    }
    return splitter.lines();
}

void CheckSplit(std::string_view bytes) {
    const std::vector<std::string> lines = SplitTableLines(bytes, kRows);
    LUMIVO_FUZZ_REQUIRE(lines == ReferenceLines(bytes));
    const std::size_t first = bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]) % 7 + 1;
    LUMIVO_FUZZ_REQUIRE(SplitInPieces(bytes, first) == lines);
    LUMIVO_FUZZ_REQUIRE(SplitInPieces(bytes, 1) == lines);
}

void CheckWrittenBytes(const std::string& bytes) {
    LUMIVO_FUZZ_REQUIRE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n");
    LUMIVO_FUZZ_REQUIRE(SplitTableLines(bytes, kRows + 1).size() == kRows);
}

const PersonTable& Samples() {
    static const PersonTable samples = SampleTable();
    return samples;
}

// Whether reading these bytes converts them from UTF-8.
bool ReadAsUtf8(std::string_view bytes) {
    return TableTextEncoding(SplitTableLines(bytes, kRows)) == TableFileEncoding::Utf8;
}

// The file bytes after a start-up load of these bytes, Compact and a save.
std::string LoadCompactSave(std::string_view bytes) {
    PersonTable table = *fuzz::ReadTableBytes(bytes, PersonTable());
    Compact(table, Samples(), nullptr);
    return TableFileBytes(table);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetFixedToday(CivilDate{2024, 5, 22});  // the sample birthdays count back from this year
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckSplit(bytes);
    if (fuzz::TextOf(bytes).utf16) {
        return 0;  // its lines are cut after decoding: table_settle_fuzz.cpp
    }

    const PersonTable marked = fuzz::MarkedTable();
    const PersonTable read = *fuzz::ReadTableBytes(bytes, marked);
    const std::size_t lineCount = SplitTableLines(bytes, kRows).size();
    for (std::size_t row = lineCount; row < kRows; ++row) {
        LUMIVO_FUZZ_REQUIRE(SameRow(read, marked, row));
    }

    // The program empties the table before it reads a file into it.
    PersonTable table = *fuzz::ReadTableBytes(bytes, PersonTable());
    const std::string written = TableFileBytes(table);
    CheckWrittenBytes(written);
    if (!ReadAsUtf8(written)) {
        LUMIVO_FUZZ_REQUIRE(*fuzz::ReadTableBytes(written, PersonTable()) ==
                            WithBlanksForEmpty(table));
    }

    bool samplesTaken = false;
    Compact(table, Samples(), [&](const std::string&) { samplesTaken = true; });
    const std::string firstSave = TableFileBytes(table);
    const std::string secondSave = LoadCompactSave(firstSave);
    if (!samplesTaken && !ReadAsUtf8(firstSave)) {
        LUMIVO_FUZZ_REQUIRE(secondSave == firstSave);
    }
    const std::string thirdSave = LoadCompactSave(secondSave);
    if (!ReadAsUtf8(firstSave) && !ReadAsUtf8(secondSave)) {
        LUMIVO_FUZZ_REQUIRE(thirdSave == secondSave);
    }
    LUMIVO_FUZZ_REQUIRE(LoadCompactSave(thirdSave) == thirdSave);
    return 0;
}
