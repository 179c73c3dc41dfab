#include "table/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/files/atomic_save.h"
#include "platform/files/file_messages.h"
#include "platform/files/read_only_file.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "table/table_line.h"
#include "table/table_lines.h"
#include "table/utf16_text.h"

namespace lumivo {
namespace {

constexpr std::size_t kTableLines = PersonTable::kRows;
// A table file is small: the first read takes a page, later reads grow for long lines.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

[[noreturn]] void ThrowCannotOpen(const std::filesystem::path& path) {
    throw EFileError(CannotOpenFileMessage(path));
}

// Open (the status is there), not a folder, and a regular file when the source asks for one.
bool Usable(const std::optional<struct stat>& info, TableSource source) {
    if (!info) {
        return false;
    }
    return source == TableSource::RegularFileOnly ? S_ISREG(info->st_mode)
                                                  : !S_ISDIR(info->st_mode);
}

// The size of a usable file when it is a regular one; 0 for anything else.
std::size_t RegularSize(const struct stat& info) {
    const bool regular = S_ISREG(info.st_mode) && info.st_size > 0;
    return regular ? static_cast<std::size_t>(info.st_size) : 0;
}

// Fills the rows from the lines, converted when they are UTF-8 (decodedUtf16: lines decoded from
// UTF-16 to UTF-8); each line is let go once its row is filled.
TableFileEncoding FillRows(PersonTable& table, std::vector<std::string>& lines, bool decodedUtf16) {
    const TableFileEncoding encoding =
        decodedUtf16 ? TableFileEncoding::Utf16 : TableTextEncoding(lines);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        std::string line = std::exchange(lines[row], std::string());
        if (encoding != TableFileEncoding::ShiftJis) {
            line = TableLineInCp932(line, row, encoding);
        }
        LineToRow(table, static_cast<int>(row), line);
    }
    return encoding;
}

// Where reading stands after a piece of the file.
enum class ReadStep {
    More,      // the lines need more bytes
    Done,      // every line the table is filled from is there
    NotUtf16,  // a UTF-16 file whose text is not well-formed
};

// Reads a table file's text from its pieces as they are read: tells from its first bytes whether
// it is UTF-16 (decoded to UTF-8 then) and cuts the text into the table's lines.
class TableTextReader {
  public:
    // mayWait: the file is not a regular one, and a later read may wait for a writer; its start
    // is judged on the bytes at hand.
    TableTextReader(std::size_t fileSize, bool mayWait)
        : lines_(kTableLines, fileSize), mayWait_(mayWait) {}

    ReadStep feed(std::string_view bytes) {
        if (started_) {
            return pass(bytes);
        }
        head_.append(bytes);
        const bool enough = head_.size() >= kUtf16SampleBytes || (mayWait_ && head_.size() >= 2);
        return enough ? start() : ReadStep::More;
    }

    // The end of the file.
    ReadStep finish() {
        if (!started_) {
            const ReadStep step = start();
            if (step != ReadStep::More) {
                return step;
            }
        }
        if (utf16_ && !utf16_->complete()) {
            return ReadStep::NotUtf16;
        }
        lines_.finish();
        return ReadStep::Done;
    }

    TableFileEncoding fill(PersonTable& table) {
        return FillRows(table, lines_.lines(), utf16_.has_value());
    }

  private:
    ReadStep start() {
        started_ = true;
        const std::string head = std::exchange(head_, std::string());
        const Utf16Start utf16 = Utf16StartOf(head);
        if (utf16.order != Utf16Order::None) {
            utf16_.emplace(utf16.order);
        }
        return pass(std::string_view(head).substr(utf16.markBytes));
    }

    ReadStep pass(std::string_view bytes) {
        if (!utf16_) {
            return lines_.feed(bytes) ? ReadStep::More : ReadStep::Done;
        }
        decoded_.clear();
        const bool wellFormed = utf16_->decode(bytes, decoded_);
        if (!lines_.feed(decoded_)) {
            return ReadStep::Done;
        }
        return wellFormed ? ReadStep::More : ReadStep::NotUtf16;
    }

    TableLineSplitter lines_;
    const bool mayWait_;
    bool started_ = false;
    std::string head_;
    std::optional<Utf16Decoder> utf16_;
    std::string decoded_;
};

[[noreturn]] void ThrowNotUtf16(const std::filesystem::path& path) {
    throw EFileError(Sjis("ファイル ") + PathForMessage(path) +
                     Sjis(" は UTF-16 として読めない部分があるため開けません"));
}

}  // namespace

TableFileEncoding ReadTableFile(PersonTable& table, const std::filesystem::path& path,
                                TableSource source) {
    // A FIFO is opened without waiting for a writer only when it is to be refused anyway.
    ReadOnlyFile file(path, source == TableSource::RegularFileOnly ? O_NONBLOCK : 0);
    return ReadTableFile(table, file, path, source);
}

TableFileEncoding ReadTableFile(PersonTable& table, ReadOnlyFile& file,
                                const std::filesystem::path& path, TableSource source) {
    const std::optional<struct stat> info = file.status();
    if (!Usable(info, source)) {
        ThrowCannotOpen(path);
    }
    const std::size_t size = RegularSize(*info);
    TableTextReader reader(size, !S_ISREG(info->st_mode));
    std::string buffer;
    ReadStep step = ReadStep::More;
    for (std::size_t chunk = kFirstChunkBytes; step == ReadStep::More;
         chunk = std::min(2 * chunk, kLargestChunkBytes)) {
        buffer.resize(chunk);
        const ssize_t n = file.readSome(buffer.data(), buffer.size());
        if (n < 0) {
            ThrowCannotOpen(path);
        }
        step = n == 0 ? reader.finish()
                      : reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    if (step == ReadStep::NotUtf16) {
        ThrowNotUtf16(path);
    }
    buffer = std::string();
    return reader.fill(table);
}

std::optional<TableFileEncoding> ReadTableText(PersonTable& table, std::string_view bytes) {
    TableTextReader reader(bytes.size(), false);
    ReadStep step = reader.feed(bytes);
    if (step == ReadStep::More) {
        step = reader.finish();
    }
    if (step == ReadStep::NotUtf16) {
        return std::nullopt;
    }
    return reader.fill(table);
}

std::string TableFileBytes(const PersonTable& table) {
    std::string bytes;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        bytes += RowToLine(table, row);
        bytes += "\r\n";
    }
    return bytes;
}

PersonTable TableFromFileBytes(std::string_view bytes) {
    PersonTable table;
    const std::vector<std::string> lines = SplitTableLines(bytes, kTableLines);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        LineToRow(table, static_cast<int>(row), lines[row]);
    }
    return table;
}

void WriteTableFile(const PersonTable& table, const std::filesystem::path& path) {
    SaveFileOrThrow(path, TableFileBytes(table));
}

}  // namespace lumivo
