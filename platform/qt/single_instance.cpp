#include "platform/qt/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <system_error>

namespace lumivo {
namespace {

std::filesystem::path StandardFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() ? std::filesystem::path()
                            : std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// Never follows a link in the lock's place and never waits on a FIFO there.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The lock file opened for writing, or for reading where only that is allowed (a read-only
// folder holding the file): flock works on either.
int OpenLockFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0600);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) {
        return fd;
    }
    return ::open(file.c_str(), O_RDONLY | kOpenFlags);
}

}  // namespace

std::filesystem::path RuntimeFolder() {
    return StandardFolder(QStandardPaths::RuntimeLocation);
}

std::filesystem::path CacheFolder() {
    return StandardFolder(QStandardPaths::GenericCacheLocation);
}

SingleInstance::SingleInstance(const std::string& programFileName,
                               const std::filesystem::path& folder,
                               const std::filesystem::path& fallbackFolder) {
    const std::string name = programFileName + ".lock";
    Attempt attempt = folder.empty() ? Attempt::Unusable : tryLock(folder / name);
    if (attempt == Attempt::Unusable && !fallbackFolder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(fallbackFolder, ignored);
        attempt = tryLock(fallbackFolder / name);
    }
    alreadyRunning_ = attempt == Attempt::Busy;
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock; the file stays for the next start
    }
}

SingleInstance::Attempt SingleInstance::tryLock(const std::filesystem::path& file) {
    const int fd = OpenLockFile(file);
    if (fd < 0) {
        return Attempt::Unusable;  // a folder, a link or nothing that may be created there
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Attempt::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        lockPath_ = file;
        return Attempt::Held;
    }
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    if (busy) {
        lockPath_ = file;
    }
    return busy ? Attempt::Busy : Attempt::Unusable;
}

}  // namespace lumivo
