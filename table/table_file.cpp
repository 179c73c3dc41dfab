#include "table/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/app_error.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "table/table_line.h"

namespace lumivo {
namespace {

constexpr std::size_t kTableLines = PersonTable::kRows;
// A table file is small: the first read takes a page, later reads grow for long lines.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

std::string WithPath(const std::string& message, const std::filesystem::path& path) {
    std::string text = message;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, PathForMessage(path));
    }
    return text;
}

[[noreturn]] void ThrowCannotOpen(const std::filesystem::path& path) {
    static const std::string kCannotOpen = Sjis("ファイル %s は開けません");
    throw EFileError(WithPath(kCannotOpen, path));
}

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Open, and a file that can be read (not a folder).
    bool usable() const {
        struct stat info {};
        return fd_ >= 0 && ::fstat(fd_, &info) == 0 && !S_ISDIR(info.st_mode);
    }

    // Appends up to count bytes; returns how many (0 at the end), or -1 on a read error.
    ssize_t appendTo(std::string& bytes, std::size_t count) {
        const std::size_t old = bytes.size();
        bytes.resize(old + count);
        ssize_t n;
        do {
            n = ::read(fd_, bytes.data() + old, count);
        } while (n < 0 && errno == EINTR);
        bytes.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
        return n;
    }

  private:
    int fd_;
};

// Follows the bytes read so far and tells when the lines that will be used are all complete
// (or a 0x00 has ended the text), so that the rest of the file need not be read.
class LineEndTracker {
  public:
    bool complete(std::string_view bytes) {
        for (; scanned_ < bytes.size(); ++scanned_) {
            const char c = bytes[scanned_];
            const bool lfOfCrLf = c == '\n' && scanned_ > 0 && bytes[scanned_ - 1] == '\r';
            if (c == '\0' || ((c == '\r' || c == '\n') && !lfOfCrLf && ++breaks_ == kTableLines)) {
                return true;
            }
        }
        return false;
    }

  private:
    std::size_t scanned_ = 0;
    std::size_t breaks_ = 0;
};

// The file's bytes up to the end of its sixth line (or its first 0x00, or its end).
std::string ReadLeadingBytes(const std::filesystem::path& path) {
    ReadOnlyFile file(path);
    if (!file.usable()) {
        ThrowCannotOpen(path);
    }
    std::string bytes;
    LineEndTracker tracker;
    for (std::size_t chunk = kFirstChunkBytes;; chunk = std::min(2 * chunk, kLargestChunkBytes)) {
        const ssize_t n = file.appendTo(bytes, chunk);
        if (n < 0) {
            ThrowCannotOpen(path);
        }
        if (n == 0 || tracker.complete(bytes)) {
            return bytes;
        }
    }
}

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

void ReadTableFile(PersonTable& table, const std::filesystem::path& path) {
    const std::string bytes = ReadLeadingBytes(path);
    const std::vector<std::string_view> lines = SplitTableLines(bytes, kTableLines);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        LineToRow(table, static_cast<int>(row), lines[row]);
    }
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
    static const std::string kCannotCreate = Sjis("ファイル %s を作成できません");
    static const std::string kWriteError = Sjis("ストリームへの書き込みエラー");
    switch (SaveFileAtomically(path, TableFileBytes(table))) {
        case SaveOutcome::Saved:
            return;
        case SaveOutcome::CannotCreate:
            throw EFileError(WithPath(kCannotCreate, path));
        case SaveOutcome::ShortWrite:
            throw EFileError(kWriteError);
    }
}

}  // namespace lumivo
