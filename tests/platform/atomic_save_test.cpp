/*
 * Checks SaveFileAtomically from the outside. A regular target is replaced whole, keeps its mode,
 * owner and group, and leaves no temporary beside it, while any failure (a short write, a target
 * that cannot be made, a failed folder sync) returns a SaveOutcome and keeps the old bytes.
 * Symbolic links are followed and stay links, and FIFOs, devices, pipes, sockets and the caller's
 * own open descriptors are written in place instead of replaced. Forked children killed mid-save
 * by the file size limit leave temporaries behind, so the tests can check that a later save
 * removes only the unlocked temporaries of the same target.
 */
#include "platform/files/atomic_save.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Each test works in its own TempFolder, so the exact lists of entries checked below hold only the
// test's own files.
class AtomicSave : public ::testing::Test {
  protected:
    TempFolder folder_;
};

TEST_F(AtomicSave, SavesNewFileWithUsualPermissions) {
    const auto target = folder_ / "new.csv";
    ASSERT_EQ(SaveFileAtomically(target, "abc\r\n"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "abc\r\n");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"new.csv"});

    // The umask can only be read by setting it, so it is set to 0 and put back at once; with a
    // mask of 022 a new file should get 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicSave, ReplacesOldFileAndLeavesNoTemporary) {
    const auto target = folder_ / "table.csv";
    // The old content is longer than the new, so a save that overwrote in place without truncating
    // would leave the old tail after "new".
    WriteBytes(target, "old content that is longer than the new one");
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});
}

TEST_F(AtomicSave, ReplacedFileKeepsItsPermissions) {
    const auto target = folder_ / "private.csv";
    WriteBytes(target, "old");
    // Owner-only 0600 is narrower than what a new file gets under a usual umask, so keeping it
    // shows the mode comes from the old file.
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(AtomicSave, SavesEmptyContent) {
    const auto target = folder_ / "empty.txt";
    WriteBytes(target, "old");
    ASSERT_EQ(SaveFileAtomically(target, ""), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "");
}

TEST_F(AtomicSave, AFullDiskLeavesTheOldFileAndNoTemporary) {
    const auto target = folder_ / "table.csv";
    const std::string old = "old\r\nbytes\r\n";
    WriteBytes(target, old);
    {
        // With this limit the 11 bytes of "new content" cannot all be written, so the save must
        // report ShortWrite, keep the old bytes and remove its temporary.
        const FileSizeLimit full(3);
        EXPECT_EQ(SaveFileAtomically(target, "new content"), SaveOutcome::ShortWrite);
    }
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});

    // The limit ends with the block above, and the same save then succeeds.
    EXPECT_EQ(SaveFileAtomically(target, "new content"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "new content");

    // A limit equal to the content's length, 5 bytes for "12345", must still count as a full
    // write.
    const FileSizeLimit exact(5);
    EXPECT_EQ(SaveFileAtomically(target, "12345"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "12345");
}

TEST_F(AtomicSave, TargetThatCannotBeCreated) {
    const auto folderTarget = folder_ / "sub";
    std::filesystem::create_directory(folderTarget);
    WriteBytes(folderTarget / "inside.txt", "kept");
    // A folder in the target's place is refused, and the files inside it are left alone.
    EXPECT_EQ(SaveFileAtomically(folderTarget, "x"), SaveOutcome::CannotCreate);
    EXPECT_EQ(ReadBytes(folderTarget / "inside.txt"), "kept");

    // A missing parent folder is not created on the way; the save fails instead.
    EXPECT_EQ(SaveFileAtomically(folder_ / "missing" / "a.csv", "x"), SaveOutcome::CannotCreate);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"sub"});
}

TEST_F(AtomicSave, SymbolicLinkIsWrittenThroughAndStaysALink) {
    namespace fs = std::filesystem;
    fs::create_directory(folder_ / "real");
    WriteBytes(folder_ / "real" / "table.csv", "old");
    // The relative link is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("real/table.csv", folder_ / "link.csv");  // relative, as users make them
    // The dangling link's target does not exist yet, so the save has to create the file the link
    // names.
    fs::create_symlink(folder_ / "real" / "new.csv", folder_ / "dangling.csv");

    ASSERT_EQ(SaveFileAtomically(folder_ / "link.csv", "new"), SaveOutcome::Saved);
    ASSERT_EQ(SaveFileAtomically(folder_ / "dangling.csv", "created"), SaveOutcome::Saved);

    EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.csv"));
    EXPECT_EQ(ReadBytes(folder_ / "real" / "table.csv"), "new");
    EXPECT_EQ(ReadBytes(folder_ / "real" / "new.csv"), "created");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"dangling.csv", "link.csv", "real"}));
}

TEST_F(AtomicSave, WriteProtectedFileIsRefusedAndKept) {
    const auto target = folder_ / "protected.csv";
    WriteBytes(target, "old");
    // Root ignores the permission bits, so when the test runs as root the file is given to kNobody
    // before the save runs as an unprivileged user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), testing::kNobody, testing::kNobody), 0);
    }
    std::filesystem::permissions(target, std::filesystem::perms(0444));
    // With mode 0444 nobody may write the file, and the save must refuse it rather than put a new
    // file in its place.
    EXPECT_TRUE(testing::AsUnprivilegedUser(folder_.path(), [&] {
        return SaveFileAtomically(target, "new") == SaveOutcome::CannotCreate;
    }));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"protected.csv"});
}

TEST_F(AtomicSave, ReplacedFileKeepsOwnerAndGroup) {
    const auto target = folder_ / "owned.csv";
    WriteBytes(target, "old");
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    // A new file would get the saver's own owner and group, so the target first gets a different
    // owner (as root) or a second group of the user, to show the old ones are carried over.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), testing::kNobody, testing::kNobody), 0);
    } else {
        gid_t groups[16];
        const int count = ::getgroups(16, groups);
        const gid_t* other = std::find_if(groups, groups + std::max(count, 0),
                                          [&](gid_t g) { return g != before.st_gid; });
        // With no group other than the file's current one, or when chown fails, there is nothing
        // to tell apart, so the test is skipped.
        if (other == groups + std::max(count, 0) || ::chown(target.c_str(), -1, *other) != 0) {
            GTEST_SKIP() << "needs root or a second group";
        }
    }
    // The ownership was just changed, so it is read again as the reference.
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(AtomicSave, FifoIsWrittenInPlaceOrReplacedOnRequest) {
    const auto fifo = folder_ / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Nobody reads: refused at once instead of waiting for a reader.
    EXPECT_EQ(SaveFileAtomically(fifo, "lost"), SaveOutcome::CannotCreate);

    // O_NONBLOCK lets the read end open without waiting for a writer, and it gives the save a
    // reader to write to.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(SaveFileAtomically(fifo, "through the pipe"), SaveOutcome::Saved);
    char buffer[64] = {};
    // The save wrote through the FIFO itself, so the read end gets the whole content.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(::read(reader, buffer, sizeof buffer))),
              "through the pipe");
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // NonRegularTarget::Replace makes the save put a regular file where the FIFO was, under the
    // same name.
    ASSERT_EQ(SaveFileAtomically(fifo, "regular now", NonRegularTarget::Replace),
              SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(fifo));
    EXPECT_EQ(ReadBytes(fifo), "regular now");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.fifo"});
}

TEST_F(AtomicSave, DeviceIsWrittenInPlace) {
    // A character device is written in place, so /dev/null stays a device.
    EXPECT_EQ(SaveFileAtomically("/dev/null", "discarded"), SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // Every write to /dev/full fails for want of space, which the save reports as ShortWrite.
    EXPECT_EQ(SaveFileAtomically("/dev/full", "no room"), SaveOutcome::ShortWrite);
}

TEST_F(AtomicSave, FolderIsSyncedAfterTheRenameAndAFailedSyncIsReported) {
    const auto target = folder_ / "synced.csv";
    WriteBytes(target, "old");
    std::vector<std::string> seenAtSync;
    // The hook records which folder is synced and what the target holds at that moment, then does
    // the real SyncFolder.
    const FolderSync watched = [&](const fs::path& folder) {
        seenAtSync.push_back(folder.string() + ": " + ReadBytes(target));
        return SyncFolder(folder);
    };
    ASSERT_EQ(SaveFileAtomically(target, "new", NonRegularTarget::WriteInPlace, watched),
              SaveOutcome::Saved);
    // The target already reads "new" when its folder is synced, so the sync comes after the
    // rename.
    EXPECT_EQ(seenAtSync, std::vector<std::string>{folder_.path().string() + ": new"});

    // A sync that reports failure turns an otherwise complete save into ShortWrite.
    const FolderSync failing = [](const fs::path&) { return false; };
    EXPECT_EQ(SaveFileAtomically(target, "unsure", NonRegularTarget::WriteInPlace, failing),
              SaveOutcome::ShortWrite);
}

// A save in a child process that the kernel ends (SIGXFSZ, the file size limit) once it has
// written the first byte of its temporary file, as a kill in the middle of a save would: its
// temporary stays behind, no longer locked.
void SaveKilledPartWay(const fs::path& target) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_DUMPABLE, 0);  // no core file
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, to one byte, so the first write past it raises SIGXFSZ.
        limit.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // If the save returned, the child would exit with status 0 and the check on SIGXFSZ below
        // would fail.
        SaveFileAtomically(target, "child");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

// Drops every copy of name from the list; the list is taken by value, so the caller's copy is left
// as it was.
std::vector<std::string> Without(std::vector<std::string> names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    return names;
}

TEST_F(AtomicSave, StaleTemporariesAreRemovedButNotThoseOfARunningSave) {
    const auto target = folder_ / "table.csv";
    WriteBytes(target, "old");
    SaveKilledPartWay(target);
    // Apart from the target, the killed save's temporary is the only entry.
    const std::vector<std::string> first = Without(folder_.entries(), "table.csv");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(ReadBytes(target), "old");

    // A save holds its temporary locked while it writes: one still held is not stale.
    const int running = ::open((folder_ / first[0]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    // An exclusive flock on the temporary makes it look like the temporary of a save still
    // running.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    SaveKilledPartWay(target);
    // The second killed save left its own temporary, and the locked first one was not removed, so
    // there are two.
    ASSERT_EQ(Without(folder_.entries(), "table.csv").size(), 2u);

    // This save removes the second, unlocked temporary but keeps the locked one, which is why only
    // first is left.
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(Without(folder_.entries(), "table.csv"), first);
    EXPECT_EQ(ReadBytes(target), "new");

    ::close(running);
    // Closing the only descriptor drops the lock, so the first temporary now counts as stale and
    // is removed.
    ASSERT_EQ(SaveFileAtomically(target, "again"), SaveOutcome::Saved);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});

    // Another target's temporaries are not its business.
    SaveKilledPartWay(folder_ / "other.csv");
    ASSERT_EQ(SaveFileAtomically(target, "once more"), SaveOutcome::Saved);
    EXPECT_EQ(folder_.entries().size(), 2u);
}

TEST_F(AtomicSave, NamesUpToTheLimitCanBeSaved) {
    // 255 bytes is the usual longest file name on Linux file systems.
    const std::string longest(255, 'n');
    std::string japanese;
    for (int i = 0; i < 85; ++i) {
        japanese += "\xE3\x81\x82";  // あ: 255 bytes
    }
    for (const std::string& name : {longest, japanese, std::string(248, 'x')}) {
        WriteBytes(folder_ / name, "old");
        EXPECT_EQ(SaveFileAtomically(folder_ / name, "new"), SaveOutcome::Saved) << name.size();
        EXPECT_EQ(ReadBytes(folder_ / name), "new");
    }
    EXPECT_EQ(folder_.entries().size(), 3u);

    // The temporary's name fits too: the target's name shortened on a character boundary.
    SaveKilledPartWay(folder_ / japanese);
    std::vector<std::string> left = folder_.entries();
    left = Without(Without(Without(left, longest), japanese), std::string(248, 'x'));
    ASSERT_EQ(left.size(), 1u);
    const std::string& temporary = left[0];
    EXPECT_LE(temporary.size(), 255u);
    ASSERT_GT(temporary.size(), 15u);
    // The temporary is one leading character, the kept part of the target's name, and a 14-byte
    // tail beginning with ".lumivo-". At 255 bytes the kept part is at most 255 - 15 = 240 bytes,
    // which is 80 three-byte characters.
    const std::string kept = temporary.substr(1, temporary.size() - 15);
    EXPECT_EQ(temporary.substr(temporary.size() - 14, 8), ".lumivo-");
    EXPECT_TRUE(IsWellFormedUtf8(kept));
    EXPECT_EQ(japanese.substr(0, kept.size()), kept);
}

// A save run in a child process whose descriptor `descriptor` is the file opened with flags and
// that has written `before` through it first; returns the save's outcome.
SaveOutcome SaveWithDescriptor(const fs::path& target, int descriptor, const fs::path& file,
                               int flags, const std::string& before) {
    // The child opens file, moves it onto the descriptor number with dup2, writes before through
    // it, and exits with the save's outcome as its status.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(file.c_str(), flags);
        if (fd < 0 || ::dup2(fd, descriptor) != descriptor ||
            (!before.empty() && ::write(descriptor, before.data(), before.size()) < 0)) {
            ::_exit(100);
        }
        ::_exit(static_cast<int>(SaveFileAtomically(target, "table\r\n")));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Status 100 marks a failed setup in the child, and real outcomes are checked to be below it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 100) << status;
    return static_cast<SaveOutcome>(WEXITSTATUS(status));
}

TEST_F(AtomicSave, TheCallersOwnDescriptorIsWrittenThroughAndNeverReplaced) {
    const auto log = folder_ / "log.txt";
    // In each child this link resolves to that child's own descriptor 7.
    fs::create_symlink("/proc/self/fd/7", folder_ / "mine");
    struct Case {
        const char* target;
        int descriptor;
        int flags;
        const char* before;  // written through the descriptor before the save
        SaveOutcome outcome;
        const char* after;  // the log's content
    } cases[] = {
        {"/dev/stdout", 1, O_WRONLY | O_APPEND, "", SaveOutcome::Saved, "old\ntable\r\n"},  // >>
        {"/dev/stdout", 1, O_WRONLY | O_TRUNC, "json\n", SaveOutcome::Saved,
         "json\ntable\r\n"},  // >
        {"/dev/stderr", 2, O_WRONLY | O_APPEND, "", SaveOutcome::Saved, "old\ntable\r\n"},
        {"/proc/self/fd/1", 1, O_WRONLY | O_APPEND, "", SaveOutcome::Saved, "old\ntable\r\n"},
        {"/dev/fd/7", 7, O_WRONLY | O_APPEND, "x", SaveOutcome::Saved, "old\nxtable\r\n"},
        {"mine", 7, O_WRONLY | O_APPEND, "", SaveOutcome::Saved, "old\ntable\r\n"},
        {"/dev/stdin", 0, O_RDONLY, "", SaveOutcome::CannotCreate, "old\n"},
    };
    // The cases are ">>" (append) and ">" (truncate) redirections of standard output and error, a
    // numbered descriptor reached three ways, and standard input open only for reading, which is
    // refused and leaves the log as it was. After "json\n" the save goes on at the descriptor's
    // offset, so the log reads "json\ntable\r\n".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        WriteBytes(log, "old\n");
        struct stat before {};
        ASSERT_EQ(::stat(log.c_str(), &before), 0);
        // Relative targets such as "mine" are taken inside the test folder.
        const fs::path target = c.target[0] == '/' ? fs::path(c.target) : folder_ / c.target;
        EXPECT_EQ(SaveWithDescriptor(target, c.descriptor, log, c.flags, c.before), c.outcome);
        EXPECT_EQ(ReadBytes(log), c.after);
        struct stat after {};
        ASSERT_EQ(::stat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a replacement
        EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"log.txt", "mine"}));
    }
}

TEST_F(AtomicSave, APipeOrSocketOnADescriptorIsWrittenThrough) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    int socketEnds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds), 0);
    for (const auto& [write, read] :
         {std::pair(pipeEnds[1], pipeEnds[0]), std::pair(socketEnds[1], socketEnds[0])}) {
        // Each end is named through this process's /proc/self/fd, so there is no file to replace
        // and the save has to write through the descriptor.
        const fs::path name = "/proc/self/fd/" + std::to_string(write);
        ASSERT_EQ(SaveFileAtomically(name, "table\r\n"), SaveOutcome::Saved);
        char buffer[64] = {};
        EXPECT_EQ(
            std::string(buffer, static_cast<std::size_t>(::read(read, buffer, sizeof buffer))),
            "table\r\n");
        ::close(write);
        ::close(read);
    }
    // Writing through descriptors creates nothing in the folder.
    EXPECT_TRUE(folder_.entries().empty());
}
}  // namespace
}  // namespace lumivo
