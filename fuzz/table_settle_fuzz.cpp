// Loading and saving a table file again and again, as the main window does: the file read into an
// empty table (ReadTableText, the reader's own path for bytes in memory), Compact, the six lines
// written (TableFileBytes).
//
// Property: for any bytes the reader accepts, the bytes settle at the first save and never
// change after it: save(load(save(load(x)))) == save(load(x)), whatever the file was (code page
// 932, UTF-8 with or without a byte-order mark, UTF-16, lone Shift-JIS lead bytes, stray quotation
// marks and blanks). The one exception is a file with fewer than two named rows: Compact then
// puts the samples in its place, whose empty sign cells come back as blanks at the next load, so
// those bytes settle at the second save instead. Every save is read as code page 932.

#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "table/compact.h"
#include "table/table_file.h"

using namespace lumivo;

namespace {

const PersonTable& Samples() {
    static const PersonTable samples = SampleTable();
    return samples;
}

struct Saved {
    std::string bytes;
    bool samplesTaken = false;
};

// One load and save; nullopt when the reader refuses the bytes.
std::optional<Saved> LoadAndSave(std::string_view bytes) {
    PersonTable table;
    const std::optional<TableFileEncoding> encoding = ReadTableText(table, bytes);
    if (!encoding) {
        return std::nullopt;
    }
    Saved saved;
    Compact(table, Samples(), [&](const std::string&) { saved.samplesTaken = true; });
    saved.bytes = TableFileBytes(table);
    return saved;
}

// A save the reader reads back as code page 932 and saves again as the same bytes.
Saved Resaved(const std::string& bytes) {
    PersonTable table;
    const std::optional<TableFileEncoding> encoding = ReadTableText(table, bytes);
    LUMIVO_FUZZ_REQUIRE(encoding == TableFileEncoding::ShiftJis);
    const std::optional<Saved> saved = LoadAndSave(bytes);
    LUMIVO_FUZZ_REQUIRE(saved.has_value());
    return *saved;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetFixedToday(CivilDate{2024, 5, 22});  // the sample birthdays count back from this year
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<Saved> first = LoadAndSave(bytes);
    if (!first) {
        return 0;
    }
    const Saved second = Resaved(first->bytes);
    if (!first->samplesTaken) {
        LUMIVO_FUZZ_REQUIRE(second.bytes == first->bytes);
    }
    const Saved third = Resaved(second.bytes);
    LUMIVO_FUZZ_REQUIRE(third.bytes == second.bytes);
    return 0;
}
