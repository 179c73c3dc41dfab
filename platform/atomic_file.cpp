#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace lumivo {
namespace {

std::optional<std::size_t>& ByteLimit() {
    static std::optional<std::size_t> limit;
    return limit;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t allowed = std::min(bytes.size(), ByteLimit().value_or(bytes.size()));
    std::size_t done = 0;
    while (done < allowed) {
        ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return done == bytes.size();
}

mode_t ModeForSave(const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

SaveOutcome SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    // A refused target (a folder, a path in a missing folder) is "cannot create", as it would be
    // for a direct write.
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        return SaveOutcome::CannotCreate;
    }
    std::string temporary = target.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return SaveOutcome::CannotCreate;
    }
    // mkstemp makes the file private; a replaced file keeps its permissions, a new one gets the
    // usual ones.
    ::fchmod(fd, ModeForSave(target));

    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (!written) {
        ::unlink(temporary.c_str());
        return SaveOutcome::ShortWrite;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return SaveOutcome::CannotCreate;
    }
    return SaveOutcome::Saved;
}

void SetSaveByteLimitForTesting(std::optional<std::size_t> limit) {
    ByteLimit() = limit;
}

}  // namespace lumivo
