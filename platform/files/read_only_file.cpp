/*
 * Wraps one read-only descriptor. The constructors open a path or duplicate standard input and
 * record errno when that fails, the other methods work on the open descriptor, and the destructor
 * closes it. ReadRegularFile chains these steps: open, fstat on that same descriptor, then a
 * bounded read.
 */
#include "platform/files/read_only_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lumivo {

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path, int extraFlags)
    : fd_(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | extraFlags)) {
    if (fd_ < 0) {
        // errno is saved at once, before any later call can overwrite it.
        openError_ = errno;
    }
}

// The duplicate has close-on-exec set, and closing it leaves descriptor 0 open.
ReadOnlyFile::ReadOnlyFile(StandardInput) : fd_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)) {
    if (fd_ < 0) {
        openError_ = errno;
    }
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<struct stat> ReadOnlyFile::status() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        return std::nullopt;
    }
    return info;
}

ssize_t ReadOnlyFile::readSome(char* data, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd_, data, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

std::optional<std::string> ReadOnlyFile::readUpTo(std::size_t limit) {
    // The buffer is one byte longer than limit. With a limit of 10, a file of 11 or more bytes
    // yields 11 bytes, which tells the caller it is too long.
    std::string bytes(limit + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = readSome(bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A read error, including EAGAIN on an empty non-blocking FIFO, discards any bytes
            // already read.
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                                           int extraFlags) {
    ReadOnlyFile file(path, extraFlags);
    // status() is nullopt when the open failed, so a missing file needs no separate test.
    const std::optional<struct stat> status = file.status();
    if (!status || !S_ISREG(status->st_mode)) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = file.readUpTo(limit);
    if (!bytes || bytes->size() > limit) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace lumivo
