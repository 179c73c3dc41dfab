#include "cli/standard_input_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_messages.h"
#include "platform/files/read_only_file.h"
#include "platform/program/app_error.h"
#include "table/table_file.h"
#include "table/table_line.h"

namespace lumivo::cli {
namespace {

constexpr std::size_t kTableLines = PersonTable::kRows;
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

[[noreturn]] void ThrowCannotRead() {
    throw EFileError(CannotOpenFileMessage("-"));
}

// Finds where the table's text ends as its bytes arrive: after the sixth line break (CR, LF or
// CR LF counting once), or at a 0x00 byte.
class TextEnd {
  public:
    // Looks at text from `from` on; the end when it lies there.
    std::optional<std::size_t> find(std::string_view text, std::size_t from) {
        for (std::size_t at = from; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '\0') {
                return at;
            }
            const bool lfOfCrLf = c == '\n' && afterCr_;
            afterCr_ = c == '\r';
            if ((c == '\r' || c == '\n') && !lfOfCrLf && ++breaks_ == kTableLines) {
                return at + 1;
            }
        }
        return std::nullopt;
    }

  private:
    std::size_t breaks_ = 0;
    bool afterCr_ = false;
};

// What is left of a regular file from its offset on; 0 for anything else.
std::size_t RemainingBytes(const ReadOnlyFile& input) {
    const std::optional<struct stat> info = input.status();
    const off_t offset = ::lseek(input.descriptor(), 0, SEEK_CUR);
    if (!info || !S_ISREG(info->st_mode) || offset < 0 || info->st_size <= offset) {
        return 0;
    }
    return static_cast<std::size_t>(info->st_size - offset);
}

// How much to read next: a chunk, but of a regular file of known size no more than its rest,
// and at its end one byte to see the end, so that the text never grows past the room reserved.
std::size_t ReadSize(std::size_t chunk, std::size_t start, std::size_t remaining) {
    if (remaining == 0 || start > remaining) {
        return chunk;  // size unknown, or the file grew
    }
    return std::clamp(remaining - start, std::size_t{1}, chunk);
}

// The bytes of the table's lines, up to where TextEnd finds the end or the input ends.
std::string ReadTableText(ReadOnlyFile& input) {
    const std::size_t remaining = RemainingBytes(input);
    std::string text;
    TextEnd end;
    for (std::size_t chunk = kFirstChunkBytes;; chunk = std::min(2 * chunk, kLargestChunkBytes)) {
        const std::size_t start = text.size();
        const std::size_t size = ReadSize(chunk, start, remaining);
        // A huge line in a regular file is given room for the rest of the file at once instead
        // of growing by doubling and copying.
        if (start + size > kLargestChunkBytes && remaining + 1 > text.capacity()) {
            text.reserve(remaining + 1);
        }
        text.resize(start + size);
        const ssize_t n = input.readSome(text.data() + start, size);
        if (n < 0) {
            ThrowCannotRead();
        }
        text.resize(start + static_cast<std::size_t>(n));
        if (n == 0) {
            return text;
        }
        if (const std::optional<std::size_t> at = end.find(text, start)) {
            text.resize(*at);
            return text;
        }
    }
}

}  // namespace

void ReadTableFromStandardInput(PersonTable& table) {
    ReadOnlyFile input(ReadOnlyFile::StandardInput{});
    const std::optional<struct stat> info = input.status();
    if (!info || S_ISDIR(info->st_mode)) {
        ThrowCannotRead();
    }
    const std::string text = ReadTableText(input);
    int row = 0;
    for (const std::string_view line : SplitTableLines(text, kTableLines)) {
        LineToRow(table, row++, line);
    }
}

}  // namespace lumivo::cli
