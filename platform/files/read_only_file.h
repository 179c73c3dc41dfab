#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace lumivo {

// A file opened for reading through its descriptor, closed when it goes out of scope. Every
// file the program reads goes through this: reads are bounded by the caller, and the open flags
// (O_NONBLOCK for a FIFO that nobody writes, O_NOFOLLOW) stay in the caller's hands.
class ReadOnlyFile {
  public:
    // Opens with O_RDONLY | O_NOCTTY | O_CLOEXEC and the extra flags given.
    explicit ReadOnlyFile(const std::filesystem::path& path, int extraFlags = 0);

    // The process's standard input as it stands: a duplicate of descriptor 0, sharing its open
    // file and offset, so reading goes on where an earlier reader stopped. Opening /dev/stdin
    // instead would start a regular file again from its first byte and fails for a socket.
    struct StandardInput {};
    explicit ReadOnlyFile(StandardInput);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The errno of a failed open; 0 when open.
    int openError() const { return openError_; }
    int descriptor() const { return fd_; }
    // The open file's status; nothing when it is not open or fstat fails.
    std::optional<struct stat> status() const;

    // Reads up to size bytes (retried when a signal interrupts); returns how many, 0 at the end,
    // -1 on a read error.
    ssize_t readSome(char* data, std::size_t size);
    // Reads to the end but at most limit + 1 bytes, so that a caller can tell a file longer than
    // limit; nothing on a read error.
    std::optional<std::string> readUpTo(std::size_t limit);

  private:
    int fd_;
    int openError_ = 0;
};

// The bytes of path when it is a regular file of at most limit bytes (opened with the extra flags
// given); nothing when it is missing, anything else, longer or unreadable.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                                           int extraFlags = 0);

}  // namespace lumivo
