#include "platform/files/atomic_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/files/file_messages.h"
#include "platform/files/read_only_file.h"
#include "platform/program/app_error.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

// --- Step 1: where and how the save writes, decided before anything is written. -------------

constexpr int kMaxLinks = 40;  // as the kernel's own limit for one path

struct SaveTarget {
    enum class Kind {
        NewFile,      // nothing there yet: create path
        ReplaceFile,  // a regular file the user may write: replace path, keeping owner and mode
        Descriptor,   // one of the process's own open descriptors: write through it
        InPlace,      // not a regular file: open path and write into it
        Refused,      // a folder, a file the user may not write, a path that cannot be reached
    };
    Kind kind = Kind::Refused;
    fs::path path;             // symbolic links of the last name followed to their end
    struct stat old {};        // the replaced file's owner, group and mode (ReplaceFile)
    int descriptor = -1;       // (Descriptor)
    bool privateFile = false;  // the new file is the user's alone (0600)
};

// Where the symbolic link at path points (relative targets taken from the link's folder);
// nothing when path is no link.
std::optional<fs::path> LinkTarget(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return std::nullopt;
    }
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(n));
    const fs::path next(target);
    return next.is_absolute() ? next : path.parent_path() / next;
}

// The path that a chain of symbolic links ends at (a dangling link: the path it names).
fs::path FollowLinks(const fs::path& path) {
    fs::path current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::optional<fs::path> next = LinkTarget(current);
        if (!next) {
            break;
        }
        current = std::move(*next);
    }
    return current;
}

fs::path CanonicalFolder(const fs::path& folder) {
    std::error_code error;
    fs::path canonical = fs::canonical(folder.empty() ? fs::path(".") : folder, error);
    return error ? fs::path() : canonical;
}

// N when path names entry N of this process's own descriptor folder (/proc/self/fd, which
// /dev/fd leads to, or the calling thread's).
std::optional<int> DescriptorNamed(const fs::path& path) {
    const std::string name = path.filename().string();
    int descriptor = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() ||
        descriptor < 0) {
        return std::nullopt;
    }
    const fs::path folder = CanonicalFolder(path.parent_path());
    if (folder.empty() || (folder != CanonicalFolder("/proc/self/fd") &&
                           folder != CanonicalFolder("/proc/thread-self/fd"))) {
        return std::nullopt;
    }
    return descriptor;
}

// The descriptor that path reaches, directly or through symbolic links (/dev/stdout), when it
// is one of this process's own.
std::optional<int> OwnDescriptor(const fs::path& path) {
    fs::path current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        if (std::optional<int> descriptor = DescriptorNamed(current)) {
            return descriptor;
        }
        std::optional<fs::path> next = LinkTarget(current);
        if (!next) {
            return std::nullopt;
        }
        current = std::move(*next);
    }
    return std::nullopt;
}

// Whatever holds the name is replaced, never followed; only a folder is refused.
SaveTarget ResolvePrivateTarget(const fs::path& given) {
    SaveTarget target;
    struct stat info {};
    if (::lstat(given.c_str(), &info) == 0 ? !S_ISDIR(info.st_mode) : errno == ENOENT) {
        target.kind = SaveTarget::Kind::NewFile;
        target.path = given;
        target.privateFile = true;
    }
    return target;
}

SaveTarget ResolveTarget(const fs::path& given, NonRegularTarget nonRegular) {
    if (nonRegular == NonRegularTarget::ReplacePrivately) {
        return ResolvePrivateTarget(given);
    }
    SaveTarget target;
    if (nonRegular == NonRegularTarget::WriteInPlace) {
        if (std::optional<int> descriptor = OwnDescriptor(given)) {
            target.kind = SaveTarget::Kind::Descriptor;
            target.descriptor = *descriptor;
            return target;
        }
    }
    struct stat info {};
    if (::stat(given.c_str(), &info) != 0) {
        // Missing, or a dangling link: the file is created where the link points.
        if (errno == ENOENT) {
            target.kind = SaveTarget::Kind::NewFile;
            target.path = FollowLinks(given);
        }
        return target;
    }
    if (S_ISDIR(info.st_mode)) {
        return target;
    }
    if (!S_ISREG(info.st_mode)) {
        target.path = given;
        target.kind = nonRegular == NonRegularTarget::WriteInPlace ? SaveTarget::Kind::InPlace
                                                                   : SaveTarget::Kind::NewFile;
        return target;
    }
    target.path = FollowLinks(given);
    // Refused as opening it for writing would be, although the folder would allow a rename.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return target;
    }
    target.kind = SaveTarget::Kind::ReplaceFile;
    target.old = info;
    return target;
}

// --- Writing the bytes. ----------------------------------------------------------------------

// A reader that goes away while a FIFO or pipe is written gives EPIPE, not a signal that ends
// the program.
class SigpipeBlocked {
  public:
    SigpipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, &old_);
    }
    ~SigpipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const timespec none{0, 0};
        while (::sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) {
        }
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

  private:
    sigset_t old_{};
};

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Through the caller's descriptor, which stays open: at its end when it was opened for
// appending (O_APPEND), at its offset otherwise.
SaveOutcome WriteThroughDescriptor(int fd, std::string_view bytes) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        return SaveOutcome::CannotCreate;
    }
    SigpipeBlocked quiet;
    return WriteAll(fd, bytes) ? SaveOutcome::Saved : SaveOutcome::ShortWrite;
}

SaveOutcome WriteInPlace(const fs::path& path, std::string_view bytes) {
    // Non-blocking open: a FIFO that nobody reads refuses at once instead of hanging.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return SaveOutcome::CannotCreate;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool written;
    {
        SigpipeBlocked quiet;
        written = WriteAll(fd, bytes);
    }
    written = (::close(fd) == 0) && written;
    return written ? SaveOutcome::Saved : SaveOutcome::ShortWrite;
}

// --- The temporary file beside the target. ---------------------------------------------------
//
// Named after the target, ".NAME.lumivo-XXXXXX" (NAME shortened so that the whole name stays
// within the file system's limit), so that a later save of the same target can find the ones a
// killed save left behind. It is locked (flock) while it is written: a locked one belongs to a
// save still running and is never taken for stale.

constexpr std::string_view kMarker = ".lumivo-";
constexpr std::size_t kRandomChars = 6;  // the XXXXXX of mkostemp
constexpr std::size_t kDefaultNameMax = 255;
constexpr int kCreateAttempts = 4;

fs::path FolderOf(const fs::path& target) {
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::size_t NameMax(const fs::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultNameMax;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The common start of the target's temporary names: "." + NAME (shortened) + ".lumivo-".
std::string TemporaryNamePrefix(const fs::path& target) {
    const std::string name = target.filename().string();
    const std::size_t overhead = 1 + kMarker.size() + kRandomChars;
    const std::size_t nameMax = NameMax(FolderOf(target));
    std::size_t keep = nameMax > overhead ? std::min(name.size(), nameMax - overhead) : 0;
    // Shortened on a character boundary, so that a UTF-8 name stays readable.
    while (keep > 0 && keep < name.size() && IsContinuationByte(name[keep])) {
        --keep;
    }
    return "." + name.substr(0, keep) + std::string(kMarker);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the file at path is still the one open as fd.
bool NameStillNames(const fs::path& path, int fd) {
    struct stat byName {};
    struct stat byFd {};
    return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && SameFile(byName, byFd);
}

bool LooksLikeTemporary(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kRandomChars || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
}

// Removes one candidate if it is a regular file of this user that nobody holds locked.
void RemoveIfStale(const fs::path& path) {
    const ReadOnlyFile file(path, O_NOFOLLOW | O_NONBLOCK);
    const std::optional<struct stat> info = file.status();
    if (info && S_ISREG(info->st_mode) && info->st_uid == ::geteuid() &&
        ::flock(file.descriptor(), LOCK_EX | LOCK_NB) == 0 &&
        NameStillNames(path, file.descriptor())) {
        ::unlink(path.c_str());
    }
}

// Removes the temporaries of target that no running save holds.
void RemoveStaleTemporaries(const fs::path& target) {
    const fs::path folder = FolderOf(target);
    const std::string prefix = TemporaryNamePrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (LooksLikeTemporary(entry->d_name, prefix)) {
            RemoveIfStale(folder / entry->d_name);
        }
    }
    ::closedir(dir);
}

class Temporary {
  public:
    // Creates and locks a fresh temporary beside target; nullopt when the folder refuses.
    static std::optional<Temporary> Create(const fs::path& target) {
        const std::string prefix = (FolderOf(target) / TemporaryNamePrefix(target)).string();
        for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
            std::string name = prefix + std::string(kRandomChars, 'X');
            const int fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd < 0) {
                return std::nullopt;
            }
            // Between creating and locking, another save may have taken the file for stale and
            // removed it: then start again with a new name.
            if (::flock(fd, LOCK_EX) == 0 && NameStillNames(name, fd)) {
                return Temporary(fd, name);
            }
            ::close(fd);
        }
        return std::nullopt;
    }

    Temporary(Temporary&& other) noexcept
        : fd_(other.fd_), path_(std::move(other.path_)), renamed_(other.renamed_) {
        other.fd_ = -1;
        other.renamed_ = true;
    }
    Temporary& operator=(Temporary&&) = delete;
    Temporary(const Temporary&) = delete;
    ~Temporary() {  // removes the file unless it was renamed
        if (!renamed_) {
            ::unlink(path_.c_str());
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int fd() const { return fd_; }

    // Renames the file over target; true on success. The file is closed either way.
    bool RenameOver(const fs::path& target) {
        renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
        // Closed after the rename: the lock keeps other saves off the file until it has its name.
        ::close(fd_);
        fd_ = -1;
        return renamed_;
    }

  private:
    Temporary(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    fs::path path_;
    bool renamed_ = false;
};

// --- Replacing a regular file. ---------------------------------------------------------------

mode_t UsualMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The replaced file's owner and group where the saver may set them (the group alone when only
// that is allowed), then its mode: a change of owner clears set-id bits, so the mode comes last.
void TakeOverAttributes(int fd, const SaveTarget& target) {
    if (target.privateFile) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);  // set again so that no umask narrows it
        return;
    }
    if (target.kind != SaveTarget::Kind::ReplaceFile) {
        ::fchmod(fd, UsualMode());
        return;
    }
    struct stat now {};
    if (::fstat(fd, &now) == 0 &&
        (now.st_uid != target.old.st_uid || now.st_gid != target.old.st_gid) &&
        ::fchown(fd, target.old.st_uid, target.old.st_gid) != 0) {
        [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(-1), target.old.st_gid);
    }
    ::fchmod(fd, target.old.st_mode & 07777);
}

SaveOutcome ReplaceAtomically(const SaveTarget& target, std::string_view bytes,
                              const FolderSync& syncFolder) {
    RemoveStaleTemporaries(target.path);
    std::optional<Temporary> temporary = Temporary::Create(target.path);
    if (!temporary) {
        return SaveOutcome::CannotCreate;
    }
    TakeOverAttributes(temporary->fd(), target);
    if (!WriteAll(temporary->fd(), bytes) || ::fsync(temporary->fd()) != 0) {
        return SaveOutcome::ShortWrite;
    }
    if (!temporary->RenameOver(target.path)) {
        return SaveOutcome::CannotCreate;
    }
    return syncFolder(FolderOf(target.path)) ? SaveOutcome::Saved : SaveOutcome::ShortWrite;
}

}  // namespace

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(fd);
    return synced;
}

SaveOutcome SaveFileAtomically(const fs::path& target, std::string_view bytes,
                               NonRegularTarget nonRegular, const FolderSync& syncFolder) {
    const SaveTarget resolved = ResolveTarget(target, nonRegular);
    switch (resolved.kind) {
        case SaveTarget::Kind::Refused:
            return SaveOutcome::CannotCreate;
        case SaveTarget::Kind::Descriptor:
            return WriteThroughDescriptor(resolved.descriptor, bytes);
        case SaveTarget::Kind::InPlace:
            return WriteInPlace(resolved.path, bytes);
        case SaveTarget::Kind::NewFile:
        case SaveTarget::Kind::ReplaceFile:
            break;
    }
    return ReplaceAtomically(resolved, bytes, syncFolder);
}

void SaveFileOrThrow(const fs::path& target, std::string_view bytes, NonRegularTarget nonRegular) {
    switch (SaveFileAtomically(target, bytes, nonRegular)) {
        case SaveOutcome::Saved:
            return;
        case SaveOutcome::CannotCreate:
            throw EFileError(CannotCreateFileMessage(target));
        case SaveOutcome::ShortWrite:
            throw EFileError(StreamWriteErrorMessage());
    }
}

}  // namespace lumivo
