/*
 * Tests SaveFileAtomically, which writes bytes to a path and reports a SaveOutcome of Saved,
 * ShortWrite or CannotCreate. For a regular or new file the bytes go to a temporary in the same
 * folder that then takes the target's name, after which the folder is synced; links are written
 * through, and FIFOs and devices are written in place unless NonRegularTarget::Replace is passed.
 * Two process-wide test settings, a byte limit and a per-step hook, bring about short writes,
 * failed syncs, or a save that stops or ends at a chosen step. The tests also check kept modes and
 * owners, removal of stale temporaries and names at the length limit.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/save_temporary.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class AtomicFile : public ::testing::Test {
  protected:
    // TearDown runs even after a failed ASSERT, so a limit or hook set by one test never reaches
    // the next.
    void TearDown() override {
        SetSaveByteLimitForTesting(std::nullopt);
        SetSaveHookForTesting(nullptr);
    }
    TempFolder folder_;
};

TEST_F(AtomicFile, SavesNewFileWithUsualPermissions) {
    const auto target = folder_ / "new.csv";
    ASSERT_EQ(SaveFileAtomically(target, "abc\r\n"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "abc\r\n");
    // Only the target is listed, so no temporary was left behind.
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"new.csv"});

    // The umask can only be read by setting it, so it is set to 0 and restored at once. A new file
    // must get 0666 without the masked bits: with mask 022 that is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicFile, ReplacesOldFileAndLeavesNoTemporary) {
    const auto target = folder_ / "table.csv";
    // The old content is longer than the new, so any leftover old bytes would show after "new".
    WriteBytes(target, "old content that is longer than the new one");
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});
}

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissions) {
    const auto target = folder_ / "private.csv";
    WriteBytes(target, "old");
    // The file is made 0600; the replacement must keep this mode and not take the default for a
    // new file.
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(AtomicFile, SavesEmptyContent) {
    const auto target = folder_ / "empty.txt";
    WriteBytes(target, "old");
    // Empty content is a normal save and leaves an empty file.
    ASSERT_EQ(SaveFileAtomically(target, ""), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "");
}

TEST_F(AtomicFile, ShortWriteLeavesOldFileAndNoTemporary) {
    const auto target = folder_ / "table.csv";
    const std::string old = "old\r\nbytes\r\n";
    WriteBytes(target, old);
    // The limit lets only 3 of the 11 bytes of "new content" through, so the save reports
    // ShortWrite, keeps the old file and removes its temporary.
    SetSaveByteLimitForTesting(3);
    EXPECT_EQ(SaveFileAtomically(target, "new content"), SaveOutcome::ShortWrite);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});

    // Clearing the limit makes the same save succeed, so the failed one left nothing in the way.
    SetSaveByteLimitForTesting(std::nullopt);
    EXPECT_EQ(SaveFileAtomically(target, "new content"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "new content");
}

TEST_F(AtomicFile, LimitAtExactSizeStillSaves) {
    const auto target = folder_ / "exact.txt";
    // A limit equal to the content size, 5 bytes here, is not a short write.
    SetSaveByteLimitForTesting(5);
    EXPECT_EQ(SaveFileAtomically(target, "12345"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "12345");
}

TEST_F(AtomicFile, TargetThatCannotBeCreated) {
    const auto folderTarget = folder_ / "sub";
    // A folder at the target cannot be replaced by a file, and what is inside it must stay.
    std::filesystem::create_directory(folderTarget);
    WriteBytes(folderTarget / "inside.txt", "kept");
    EXPECT_EQ(SaveFileAtomically(folderTarget, "x"), SaveOutcome::CannotCreate);
    EXPECT_EQ(ReadBytes(folderTarget / "inside.txt"), "kept");

    // A missing parent folder is not created; the save just fails.
    EXPECT_EQ(SaveFileAtomically(folder_ / "missing" / "a.csv", "x"), SaveOutcome::CannotCreate);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"sub"});
}

TEST_F(AtomicFile, SymbolicLinkIsWrittenThroughAndStaysALink) {
    namespace fs = std::filesystem;
    fs::create_directory(folder_ / "real");
    WriteBytes(folder_ / "real" / "table.csv", "old");
    // The relative link must be resolved against the link's own folder, and the link itself must
    // stay in place.
    fs::create_symlink("real/table.csv", folder_ / "link.csv");  // relative, as users make them
    // The dangling link's target is created through the link.
    fs::create_symlink(folder_ / "real" / "new.csv", folder_ / "dangling.csv");

    ASSERT_EQ(SaveFileAtomically(folder_ / "link.csv", "new"), SaveOutcome::Saved);
    ASSERT_EQ(SaveFileAtomically(folder_ / "dangling.csv", "created"), SaveOutcome::Saved);

    EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.csv"));
    EXPECT_EQ(ReadBytes(folder_ / "real" / "table.csv"), "new");
    EXPECT_EQ(ReadBytes(folder_ / "real" / "new.csv"), "created");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"dangling.csv", "link.csv", "real"}));
}

TEST_F(AtomicFile, WriteProtectedFileIsRefusedAndKept) {
    const auto target = folder_ / "protected.csv";
    WriteBytes(target, "old");
    // As root, the file is given to another user so the one who saves is not its owner. Replacing
    // a read-only file by renaming over it in a writable folder would otherwise succeed; the save
    // must refuse instead.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), testing::kNobody, testing::kNobody), 0);
    }
    std::filesystem::permissions(target, std::filesystem::perms(0444));
    EXPECT_TRUE(testing::AsUnprivilegedUser(folder_.path(), [&] {
        return SaveFileAtomically(target, "new") == SaveOutcome::CannotCreate;
    }));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"protected.csv"});
}

TEST_F(AtomicFile, ReplacedFileKeepsOwnerAndGroup) {
    const auto target = folder_ / "owned.csv";
    WriteBytes(target, "old");
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    // As root, ownership goes to another user and group; otherwise the file is moved to another of
    // the user's groups, and the test is skipped if there is none. A temporary made by the saver
    // would have the saver's own owner and group.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), testing::kNobody, testing::kNobody), 0);
    } else {
        gid_t groups[16];
        // getgroups returns -1 on error; std::max treats that as an empty list.
        const int count = ::getgroups(16, groups);
        const gid_t* other = std::find_if(groups, groups + std::max(count, 0),
                                          [&](gid_t g) { return g != before.st_gid; });
        if (other == groups + std::max(count, 0) || ::chown(target.c_str(), -1, *other) != 0) {
            GTEST_SKIP() << "needs root or a second group";
        }
    }
    // Stat again to record the owner and group after the chown.
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(AtomicFile, FifoIsWrittenInPlaceOrReplacedOnRequest) {
    const auto fifo = folder_ / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Nobody reads: refused at once instead of waiting for a reader.
    EXPECT_EQ(SaveFileAtomically(fifo, "lost"), SaveOutcome::CannotCreate);

    // Opening the read end with O_NONBLOCK succeeds without a writer, so the save can then open
    // the FIFO for writing.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(SaveFileAtomically(fifo, "through the pipe"), SaveOutcome::Saved);
    char buffer[64] = {};
    // The bytes came out of the pipe, and the FIFO is still a FIFO afterwards.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(::read(reader, buffer, sizeof buffer))),
              "through the pipe");
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // With Replace, the FIFO gives way to a regular file under the same name.
    ASSERT_EQ(SaveFileAtomically(fifo, "regular now", NonRegularTarget::Replace),
              SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(fifo));
    EXPECT_EQ(ReadBytes(fifo), "regular now");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.fifo"});
}

TEST_F(AtomicFile, DeviceIsWrittenInPlace) {
    // /dev/null takes the bytes in place; /dev/full fails every write, which is reported as
    // ShortWrite.
    EXPECT_EQ(SaveFileAtomically("/dev/null", "discarded"), SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(SaveFileAtomically("/dev/full", "no room"), SaveOutcome::ShortWrite);
}

TEST_F(AtomicFile, FolderIsSyncedAfterTheRenameAndAFailedSyncIsReported) {
    const auto target = folder_ / "synced.csv";
    WriteBytes(target, "old");
    std::vector<std::string> seenAtSync;
    // The hook runs at each step and returning true lets the save go on. At FolderSync the target
    // already holds "new", so the name was taken before the folder is synced.
    SetSaveHookForTesting([&](SaveStep step) {
        if (step == SaveStep::FolderSync) {
            seenAtSync.push_back(ReadBytes(target));
        }
        return true;
    });
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(seenAtSync, std::vector<std::string>{"new"});

    // Failing only the folder sync still makes the save report ShortWrite, though the rename is
    // already done.
    SetSaveHookForTesting([](SaveStep step) { return step != SaveStep::FolderSync; });
    EXPECT_EQ(SaveFileAtomically(target, "unsure"), SaveOutcome::ShortWrite);
}

// A save in a child process that stops (SIGSTOP, still holding its temporary) or ends (a kill)
// once its temporary file holds every byte.
pid_t SaveInChildUntilTemporaryWritten(const std::filesystem::path& target, bool stop) {
    // The save runs in a forked child so it can be stopped or ended halfway while this process
    // looks on.
    const pid_t child = ::fork();
    if (child == 0) {
        SetSaveHookForTesting([stop](SaveStep step) {
            if (step == SaveStep::TemporaryWritten) {
                // Without stop, _exit at TemporaryWritten ends the child with no cleanup, as a
                // kill would, leaving its full temporary.
                if (!stop) {
                    ::_exit(0);
                }
                ::raise(SIGSTOP);
            }
            return true;
        });
        SaveFileAtomically(target, "child");
        ::_exit(1);
    }
    // With WUNTRACED, waitpid returns once the child stops, so its temporary exists when this
    // returns; without it, it waits for the child to exit.
    int status = 0;
    ::waitpid(child, &status, stop ? WUNTRACED : 0);
    return child;
}

TEST_F(AtomicFile, StaleTemporariesAreRemovedButNotThoseOfARunningSave) {
    const auto target = folder_ / "table.csv";
    WriteBytes(target, "old");
    SaveInChildUntilTemporaryWritten(target, false);
    const auto leftByKill = folder_.entries();
    // The target plus the temporary left by the ended child.
    ASSERT_EQ(leftByKill.size(), 2u);
    EXPECT_EQ(ReadBytes(target), "old");

    // The next save removes it; this one stops while writing its own temporary.
    const pid_t running = SaveInChildUntilTemporaryWritten(target, true);
    const auto whileRunning = folder_.entries();
    ASSERT_EQ(whileRunning.size(), 2u);
    // The stopped child's save removed the stale temporary and made its own, so the two listings
    // differ.
    EXPECT_NE(whileRunning, leftByKill);

    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    // The stopped child is still alive, so its temporary is left alone while the parent's save
    // goes through.
    EXPECT_EQ(folder_.entries(), whileRunning);  // a running save's temporary is not stale
    EXPECT_EQ(ReadBytes(target), "new");

    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    // Once the child is killed and reaped, its temporary is stale and the next save removes it.
    ASSERT_EQ(SaveFileAtomically(target, "again"), SaveOutcome::Saved);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});

    // Another target's temporaries are not its business.
    SaveInChildUntilTemporaryWritten(folder_ / "other.csv", false);
    ASSERT_EQ(SaveFileAtomically(target, "once more"), SaveOutcome::Saved);
    EXPECT_EQ(folder_.entries().size(), 2u);
}

TEST_F(AtomicFile, NamesUpToTheLimitCanBeSaved) {
    // 255 bytes is the length limit checked here; a temporary name cannot just add to such a name,
    // so its part of the name is shortened.
    const std::string longest(255, 'n');
    std::string japanese;
    for (int i = 0; i < 85; ++i) {
        japanese += "\xE3\x81\x82";  // あ: 255 bytes, shortened on a character boundary
    }
    for (const std::string& name : {longest, japanese, std::string(248, 'x')}) {
        WriteBytes(folder_ / name, "old");
        EXPECT_EQ(SaveFileAtomically(folder_ / name, "new"), SaveOutcome::Saved) << name.size();
        EXPECT_EQ(ReadBytes(folder_ / name), "new");
    }
    EXPECT_EQ(folder_.entries().size(), 3u);
    // The prefix is "." plus part of the name plus ".lumivo-", and must leave 6 bytes within 255;
    // so at most 240 bytes of the name, 80 characters, are kept.
    const std::string prefix = TemporaryNamePrefix(japanese, 255);
    EXPECT_LE(prefix.size() + 6, 255u);
    EXPECT_EQ(prefix.substr(prefix.size() - 8), ".lumivo-");
    // Taking off the 9 bytes of "." and ".lumivo-" leaves the name's part, which must be a whole
    // number of 3-byte characters.
    EXPECT_EQ((prefix.size() - 9) % 3, 0u);  // whole characters only
}
}  // namespace
}  // namespace lumivo
