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
#include "table/table_line.h"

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

// Cuts the bytes of a file into the table's lines as they arrive, keeping no more than the
// lines the table is filled from: CR, LF and CR LF end a line, 0x00 ends the text.
class TableLineFeed {
  public:
    // fileSize: the file's size when known (0 otherwise); a huge line is given room for the rest
    // of the file at once instead of growing by doubling and copying.
    explicit TableLineFeed(std::size_t fileSize) : fileSize_(fileSize) {}

    // Takes the next bytes of the file; false once no more are needed.
    bool feed(std::string_view bytes) {
        std::size_t pos = 0;
        if (afterCr_ && !bytes.empty() && bytes.front() == '\n') {
            pos = 1;  // the LF of a CR LF split between two reads
        }
        afterCr_ = false;
        while (pos < bytes.size()) {
            const std::size_t end = std::min(bytes.find_first_of(kBreaks, pos), bytes.size());
            append(bytes.substr(pos, end - pos));
            if (end == bytes.size()) {
                return true;
            }
            if (bytes[end] == '\0') {
                finish();
                return false;
            }
            if (!endLine()) {
                return false;
            }
            pos = end + 1;
            if (bytes[end] == '\r') {
                if (pos == bytes.size()) {
                    afterCr_ = true;
                } else if (bytes[pos] == '\n') {
                    ++pos;
                }
            }
        }
        return true;
    }

    // The end of the text: a last line without a break still counts.
    void finish() {
        if (!line_.empty() && lines_.size() < kTableLines) {
            endLine();
        }
        line_ = std::string();
    }

    // Fills the rows from the lines, converted from UTF-8 when they are in it; each line is let
    // go once its row is filled.
    TableFileEncoding fill(PersonTable& table) {
        const TableFileEncoding encoding = TableTextEncoding(lines_);
        for (std::size_t row = 0; row < lines_.size(); ++row) {
            std::string line = std::exchange(lines_[row], std::string());
            if (encoding == TableFileEncoding::Utf8) {
                line = TableLineInCp932(line, row, encoding);
            }
            LineToRow(table, static_cast<int>(row), line);
        }
        return encoding;
    }

  private:
    static constexpr std::string_view kBreaks{"\r\n\0", 3};

    void append(std::string_view part) {
        const std::size_t needed = line_.size() + part.size();
        if (needed > line_.capacity() && needed > kLargestChunkBytes && fileSize_ > needed) {
            line_.reserve(fileSize_);
        }
        line_.append(part);
    }

    // Keeps the line; false when every line the table is filled from is there.
    bool endLine() {
        lines_.push_back(std::exchange(line_, std::string()));
        return lines_.size() < kTableLines;
    }

    const std::size_t fileSize_;
    std::string line_;
    std::vector<std::string> lines_;
    bool afterCr_ = false;
};

}  // namespace

std::vector<std::string_view> SplitTableLines(std::string_view bytes, std::size_t maxLines) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size() && lines.size() < maxLines) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            const bool crLf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
            pos += crLf ? 2 : 1;
        }
    }
    return lines;
}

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
    TableLineFeed lines(RegularSize(*info));
    std::string buffer;
    for (std::size_t chunk = kFirstChunkBytes;; chunk = std::min(2 * chunk, kLargestChunkBytes)) {
        buffer.resize(chunk);
        const ssize_t n = file.readSome(buffer.data(), buffer.size());
        if (n < 0) {
            ThrowCannotOpen(path);
        }
        if (n == 0) {
            lines.finish();
            break;
        }
        if (!lines.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
            break;
        }
    }
    buffer = std::string();
    return lines.fill(table);
}

std::string TableFileBytes(const PersonTable& table) {
    std::string bytes;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        bytes += RowToLine(table, row);
        bytes += "\r\n";
    }
    return bytes;
}

void WriteTableFile(const PersonTable& table, const std::filesystem::path& path) {
    SaveFileOrThrow(path, TableFileBytes(table));
}

}  // namespace lumivo
