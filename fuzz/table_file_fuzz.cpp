// ReadTableFile and WriteTableFile through real files, with a save that may fail part way.
//
// The input becomes a file (after a first line of filler whose length the input picks, so that
// the lines the reader needs fall on either side of its read chunks of 4 KiB and more).
//
// Properties:
// - ReadTableFile, reading in chunks, fills the table exactly as the line splitter and
//   LineToRow do on the whole bytes in memory (UTF-16 decoded and lines in UTF-8 converted
//   first), leaving rows without a line untouched, and refuses exactly the files whose UTF-16
//   is not well-formed before their sixth line break, the table then untouched;
// - WriteTableFile writes exactly TableFileBytes of the table, and leaves no other file behind;
// - a save cut off after part of its bytes fails with "ストリームへの書き込みエラー" and leaves
//   the old file byte for byte.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/table_fuzz_support.h"
#include "platform/files/read_only_file.h"
#include "platform/program/app_error.h"
#include "table/table_file.h"
#include "table/table_line.h"
#include "tests/support/file_size_limit.h"

using namespace lumivo;

namespace {

constexpr std::size_t kFillerStep = 24;  // up to 255 * 24 = 6120 bytes of filler

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

// In memory, so that a million saves do not wait for a disk.
void MakeFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "lumivo-fuzz-XXXXXX").string();
    LUMIVO_FUZZ_REQUIRE(::mkdtemp(pattern.data()) != nullptr);
    Folder() = pattern;
    std::atexit(RemoveFolder);
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    LUMIVO_FUZZ_REQUIRE(out.good());
}

std::string ReadBytes(const std::filesystem::path& path) {
    const std::size_t size = std::filesystem::file_size(path);
    ReadOnlyFile in(path);
    std::optional<std::string> bytes = in.readUpTo(size);
    LUMIVO_FUZZ_REQUIRE(bytes && bytes->size() == size);
    return *bytes;
}

std::size_t EntryCount() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        (void)entry;
        ++count;
    }
    return count;
}

// Saves the table over a file holding oldBytes on a disk with room for limit bytes only (the
// file size limit of the process).
void CheckSave(const PersonTable& table, std::size_t limit, const std::string& oldBytes) {
    const std::filesystem::path target = Folder() / "saved.csv";
    WriteBytes(target, oldBytes);
    const std::string bytes = TableFileBytes(table);
    std::optional<std::string> error;
    try {
        const testing::FileSizeLimit disk(limit);
        WriteTableFile(table, target);
    } catch (const EFileError& e) {
        error = e.message();
    }
    static const std::string kWriteError = Sjis("ストリームへの書き込みエラー");
    const bool failed = error.has_value();
    LUMIVO_FUZZ_REQUIRE(!failed || *error == kWriteError);
    LUMIVO_FUZZ_REQUIRE(failed == (limit < bytes.size()));
    LUMIVO_FUZZ_REQUIRE(ReadBytes(target) == (failed ? oldBytes : bytes));
    LUMIVO_FUZZ_REQUIRE(EntryCount() == 2);  // the input file and the saved one
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t filler = input.ConsumeIntegral<std::uint8_t>() * kFillerStep;
    const std::size_t limit = input.ConsumeIntegral<std::uint16_t>();
    const std::string bytes = std::string(filler, 'x') + input.ConsumeRemainingBytesAsString();

    const std::filesystem::path file = Folder() / "input.csv";
    WriteBytes(file, bytes);
    PersonTable table = fuzz::MarkedTable();
    const std::optional<PersonTable> expected = fuzz::ReadTableBytes(bytes, fuzz::MarkedTable());
    try {
        ReadTableFile(table, file);
    } catch (const EFileError&) {
        LUMIVO_FUZZ_REQUIRE(!expected && table == fuzz::MarkedTable());
        return 0;
    }
    LUMIVO_FUZZ_REQUIRE(expected && table == *expected);

    CheckSave(table, limit, bytes);
    return 0;
}
