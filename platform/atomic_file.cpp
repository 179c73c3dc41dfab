/*
 * Saves bytes under a path by the route ResolveSaveTarget chooses. One route writes through the
 * existing file in place. The other writes a temporary file that takes over the replaced file's
 * owner, group and mode, syncs it, renames it over the target and then syncs the folder. A refused
 * target reports CannotCreate and writes nothing. Two process-wide test settings affect every
 * save: a byte limit that cuts writes short, and a hook that can fail named steps.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/save_temporary.h"

namespace lumivo {
namespace {

// Empty until SetSaveByteLimitForTesting sets it; while it is empty, WriteAll writes every byte.
std::optional<std::size_t>& ByteLimit() {
    static std::optional<std::size_t> limit;
    return limit;
}

std::function<bool(SaveStep)>& Hook() {
    static std::function<bool(SaveStep)> hook;
    return hook;
}

// With no hook every step proceeds; a hook that returns false makes that step fail as a real
// failure would.
bool StepAllowed(SaveStep step) {
    return !Hook() || Hook()(step);
}

// A reader that goes away while a FIFO is written gives EPIPE, not a signal that ends the
// program.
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
        // The timeout is zero, so each SIGPIPE the writes raised while it was blocked is taken off
        // the pending set here, and restoring the mask does not deliver it.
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
    // A limit of 10 on 25 bytes writes 10 and then returns false, because done is compared with
    // the full size.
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

mode_t UsualMode() {
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The replaced file's owner and group where the saver may set them (the group alone when only
// that is allowed), then its mode: a change of owner clears set-id bits, so the mode comes last.
void TakeOverAttributes(int fd, const SaveTarget& target) {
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

// Some file systems cannot sync a folder at all; that is no failure of the save.
bool SyncFolder(const std::filesystem::path& file) {
    if (!StepAllowed(SaveStep::FolderSync)) {
        return false;
    }
    const std::filesystem::path parent = file.parent_path();
    const int fd =
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(fd);
    return synced;
}

SaveOutcome WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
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
    // close is always reached and its failure counts too, because a write error may first be
    // reported when the file is closed.
    written = (::close(fd) == 0) && written;
    return written ? SaveOutcome::Saved : SaveOutcome::ShortWrite;
}

SaveOutcome ReplaceAtomically(const SaveTarget& target, std::string_view bytes) {
    RemoveStaleTemporaries(target.path);
    std::optional<SaveTemporary> temporary = SaveTemporary::Create(target.path);
    if (!temporary) {
        return SaveOutcome::CannotCreate;
    }
    // The attributes are set on the temporary, so the file already has them when it is renamed
    // over the target.
    TakeOverAttributes(temporary->fd(), target);
    // The data is synced before the rename, so the target's name never points at a file whose
    // bytes are not yet on disk.
    if (!WriteAll(temporary->fd(), bytes) || ::fsync(temporary->fd()) != 0 ||
        !StepAllowed(SaveStep::TemporaryWritten)) {
        return SaveOutcome::ShortWrite;
    }
    if (!temporary->RenameOver(target.path)) {
        return SaveOutcome::CannotCreate;
    }
    // The target is already replaced at this point, but a failed folder sync still reports
    // ShortWrite.
    return SyncFolder(target.path) ? SaveOutcome::Saved : SaveOutcome::ShortWrite;
}

}  // namespace

SaveOutcome SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               NonRegularTarget nonRegular) {
    const SaveTarget resolved = ResolveSaveTarget(target, nonRegular);
    switch (resolved.kind) {
        case SaveTarget::Kind::Refused:
            return SaveOutcome::CannotCreate;
        case SaveTarget::Kind::InPlace:
            return WriteInPlace(resolved.path, bytes);
        case SaveTarget::Kind::NewFile:
        case SaveTarget::Kind::ReplaceFile:
            break;
    }
    return ReplaceAtomically(resolved, bytes);
}

void SetSaveByteLimitForTesting(std::optional<std::size_t> limit) {
    ByteLimit() = limit;
}

void SetSaveHookForTesting(std::function<bool(SaveStep)> hook) {
    Hook() = std::move(hook);
}

}  // namespace lumivo
