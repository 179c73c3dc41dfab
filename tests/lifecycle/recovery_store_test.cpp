/*
 * Tests a store that keeps unsaved items as files in one state folder, one file per item per run,
 * named from a copy part and a run part. Each test makes stores through RecoveryStoreTest::Store,
 * which puts the state folder at folder_/state/lumivo and names the program copy by
 * folder_/<copy>/lumivo, so two stores made with the same arguments share their files. save writes
 * an item, path gives its file name, find returns the matching regular files newest first with
 * their bytes and modification time, remove deletes this run's file and discard deletes one found
 * file. The tests also cover modes, whole replacement, links, non-regular names, errors and
 * local-time text.
 */
#include "lifecycle/recovery_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScopedVariable;
using testing::TempFolder;
using testing::WriteBytes;

// Uses lstat, so a link at path reports its own mode and not its target's; masking with 07777
// keeps permission, set-id and sticky bits, turning 0100600 into 0600. A failed lstat fails the
// test and returns 0 from the zeroed struct.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no set order, so the names are sorted before they are compared with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of the recoveries found, in the order found.
std::vector<std::string> BytesOf(const std::vector<Recovery>& found) {
    std::vector<std::string> bytes;
    for (const Recovery& recovery : found) {
        bytes.push_back(recovery.bytes);
    }
    return bytes;
}

// Sets access and modification time to whole seconds; find is expected to give back exactly this
// number as savedAt. An ASSERT here only returns from this helper, not from the test.
void SetModified(const fs::path& path, std::time_t moment) {
    const timespec times[2] = {{moment, 0}, {moment, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class RecoveryStoreTest : public ::testing::Test {
  protected:
    fs::path Folder() const { return folder_ / "state" / "lumivo"; }
    // A run of the copy of the program in folder_/copy.
    RecoveryStore Store(const char* run = "00000000000000aa", const char* copy = "a") const {
        // Each call makes a fresh store; everything it knows lives in files, so a store made later
        // sees what an earlier one saved.
        return RecoveryStore(Folder(), folder_ / copy / "lumivo", run);
    }
    // The one file of the item that this copy's runs kept.
    std::string OnlyKept(RecoveryItem item) const {
        // find returns the files of every run of copy "a", so exactly one means no other run or
        // shared file matched.
        const std::vector<Recovery> found = Store().find(item);
        EXPECT_EQ(found.size(), 1u);
        // Guards the index, since EXPECT_EQ does not stop the test when the list is empty.
        return found.empty() ? std::string() : found[0].bytes;
    }

    TempFolder folder_;
};

TEST(RecoveryRunTest, EachRunHasANameOfItsOwn) {
    // A run name is 16 lowercase hex digits, and two calls give different names.
    const std::string first = NewRecoveryRun();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_NE(NewRecoveryRun(), first);
}

TEST_F(RecoveryStoreTest, KeepsEachItemUnderItsOwnNameAndFindsItWithItsTime) {
    // Sjis turns the text into CP932 bytes; the store must keep and return these bytes unchanged,
    // CRLF line ends included.
    const std::string table = Sjis("名前,読み,誕生日,星座\r\nゆう,ユウ,2001/02/03, \r\n");
    const std::string text = Sjis("2004/10/18(月) ゆう 1,000日目\r\n");
    Store().save(RecoveryItem::Table, table);
    Store().save(RecoveryItem::AnniversaryText, text);

    const fs::path tablePath = Store().path(RecoveryItem::Table);
    EXPECT_EQ(tablePath.parent_path(), Folder());
    EXPECT_TRUE(tablePath.filename().string().starts_with("unsaved-"));
    // The file name is "unsaved-", a copy part, the run name and a suffix per item: table.csv for
    // Table, anniversaries.txt for AnniversaryText.
    EXPECT_TRUE(tablePath.filename().string().ends_with("-00000000000000aa-table.csv"));
    EXPECT_TRUE(Store()
                    .path(RecoveryItem::AnniversaryText)
                    .filename()
                    .string()
                    .ends_with("-00000000000000aa-anniversaries.txt"));
    EXPECT_EQ(ReadBytes(tablePath), table);
    // 1098133530 is the same moment LocalMinuteText shows as 2004/10/18 21:05 in UTC.
    SetModified(tablePath, 1098133530);

    const std::vector<Recovery> found = Store().find(RecoveryItem::Table);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, tablePath);
    EXPECT_EQ(found[0].bytes, table);
    EXPECT_EQ(found[0].savedAt, 1098133530);
    EXPECT_EQ(OnlyKept(RecoveryItem::AnniversaryText), text);

    Store().remove(RecoveryItem::Table);
    EXPECT_TRUE(Store().find(RecoveryItem::Table).empty());
    EXPECT_FALSE(fs::exists(tablePath));
    EXPECT_EQ(OnlyKept(RecoveryItem::AnniversaryText), text);
    // Removing a file that is not there must neither throw nor touch the other item's file.
    Store().remove(RecoveryItem::Table);  // nothing there: nothing happens
}

// Two runs of one copy and a run of another, all ended before they saved: each keeps its own
// file, each copy finds its own runs' files only, and removing one leaves every other.
TEST_F(RecoveryStoreTest, RunsKeepApartAndEachCopyFindsOnlyItsOwn) {
    // first and otherCopy share run "0000000000000001", so only the copy part keeps their files
    // apart.
    const RecoveryStore first = Store("0000000000000001");
    const RecoveryStore second = Store("0000000000000002");
    const RecoveryStore otherCopy = Store("0000000000000001", "b");
    first.save(RecoveryItem::Table, "first");
    second.save(RecoveryItem::Table, "second");
    otherCopy.save(RecoveryItem::Table, "other copy");
    second.save(RecoveryItem::AnniversaryText, "second's list");
    // Times 1000 and 2000 fix the order: second's file, modified at 2000, comes before first's.
    SetModified(first.path(RecoveryItem::Table), 1000);
    SetModified(second.path(RecoveryItem::Table), 2000);

    EXPECT_EQ(BytesOf(first.find(RecoveryItem::Table)),
              (std::vector<std::string>{"second", "first"}));  // newest first
    // find goes by copy, not by run, so second sees the same two files as first.
    EXPECT_EQ(BytesOf(second.find(RecoveryItem::Table)),
              (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(BytesOf(otherCopy.find(RecoveryItem::Table)), std::vector<std::string>{"other copy"});
    EXPECT_EQ(BytesOf(first.find(RecoveryItem::AnniversaryText)),
              std::vector<std::string>{"second's list"});
    EXPECT_TRUE(otherCopy.find(RecoveryItem::AnniversaryText).empty());

    // discard removes the file it is given whatever run wrote it: here second's table, the newest.
    RecoveryStore::discard(first.find(RecoveryItem::Table)[0]);
    first.remove(RecoveryItem::AnniversaryText);  // not this run's: stays
    EXPECT_EQ(BytesOf(first.find(RecoveryItem::Table)), std::vector<std::string>{"first"});
    EXPECT_EQ(BytesOf(otherCopy.find(RecoveryItem::Table)), std::vector<std::string>{"other copy"});
    EXPECT_EQ(BytesOf(second.find(RecoveryItem::AnniversaryText)),
              std::vector<std::string>{"second's list"});
}

// What an earlier version kept under the name every copy shared is found by every copy; names
// that only look alike are not.
TEST_F(RecoveryStoreTest, TheSharedNameOfEarlierVersionsIsFoundAndLookAlikesAreNot) {
    // Files with no copy or run part, as unsaved-table.csv, are found by every copy.
    fs::create_directories(Folder());
    WriteBytes(Folder() / "unsaved-table.csv", "earlier");
    WriteBytes(Folder() / "unsaved-anniversaries.txt", "earlier list");
    Store().save(RecoveryItem::Table, "own");
    const std::string own = Store().path(RecoveryItem::Table).filename().string();
    // "unsaved-COPY-"
    const std::string copy =
        own.substr(0, own.size() - std::string("00000000000000aa-table.csv").size());
    // Each name is close to a real one but not of its shape: no run part, a run part that is not
    // 16 hex digits, an added ".old", a name shaped like a save's temporary, and a wrong
    // extension.
    for (const std::string& name : {copy + "-table.csv", copy + "0x1A-table.csv", own + ".old",
                                    "." + own + ".lumivo-123", std::string("unsaved-table.txt")}) {
        WriteBytes(Folder() / name, "not a recovery");
    }
    // The shared file at 1000 is older than the file just saved, so "own" comes first.
    SetModified(Folder() / "unsaved-table.csv", 1000);

    EXPECT_EQ(BytesOf(Store().find(RecoveryItem::Table)),
              (std::vector<std::string>{"own", "earlier"}));
    EXPECT_EQ(BytesOf(Store("0000000000000001", "b").find(RecoveryItem::Table)),
              std::vector<std::string>{"earlier"});
    EXPECT_EQ(OnlyKept(RecoveryItem::AnniversaryText), "earlier list");
}

TEST_F(RecoveryStoreTest, OnlyTheUserMayReadTheFilesWhateverTheUmask) {
    // With umask 0 a file made with the usual modes would be readable by all; the folder must
    // still be 0700 and the file 0600. The umask is put back at once so later tests are not
    // affected.
    const mode_t old = ::umask(0);
    Store().save(RecoveryItem::Table, "a");
    ::umask(old);
    EXPECT_EQ(ModeOf(Folder()), 0700u);
    EXPECT_EQ(ModeOf(Store().path(RecoveryItem::Table)), 0600u);

    // A file left readable by others is replaced by one that is not.
    ::chmod(Store().path(RecoveryItem::Table).c_str(), 0644);
    // Unlike a plain atomic save, which keeps a replaced file's mode, this save must leave 0600
    // whatever mode the old file had.
    Store().save(RecoveryItem::Table, "b");
    EXPECT_EQ(ModeOf(Store().path(RecoveryItem::Table)), 0600u);
}

// A reader of the old recovery sees it whole; the new one takes its name complete, and no
// temporary is left beside it.
TEST_F(RecoveryStoreTest, ASaveReplacesTheOldFileWhole) {
    Store().save(RecoveryItem::Table, "old recovery, longer than the new one");
    // The descriptor is opened before the second save and keeps pointing at the old file.
    const int old = ::open(Store().path(RecoveryItem::Table).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    Store().save(RecoveryItem::Table, "new");

    char buffer[64] = {};
    // Reading from offset 0 still gives all the old bytes, so the new content went into a new file
    // that took the name, not into the old one. n is clamped to 0 if pread fails.
    const ssize_t n = ::pread(old, buffer, sizeof buffer, 0);
    ::close(old);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
              "old recovery, longer than the new one");
    EXPECT_EQ(ReadBytes(Store().path(RecoveryItem::Table)), "new");
    // A single name in the folder means no temporary was left beside the file.
    EXPECT_EQ(NamesIn(Folder()),
              std::vector<std::string>{Store().path(RecoveryItem::Table).filename().string()});
}

// Whatever occupies the recovery's name, the user's files are never written through it.
TEST_F(RecoveryStoreTest, ALinkAtTheNameIsReplacedNotFollowed) {
    const fs::path own = folder_ / "family.csv";
    WriteBytes(own, "the user's table");
    fs::create_directories(Folder());
    // Links at this run's name and at the shared name both point at the user's own file.
    fs::create_symlink(own, Store().path(RecoveryItem::Table));
    fs::create_symlink(own, Folder() / "unsaved-table.csv");

    EXPECT_TRUE(Store().find(RecoveryItem::Table).empty());  // not read through a link either
    // The save must put a regular file at the name and leave the linked file unchanged.
    Store().save(RecoveryItem::Table, "recovered");
    EXPECT_EQ(ReadBytes(own), "the user's table");
    EXPECT_FALSE(fs::is_symlink(Store().path(RecoveryItem::Table)));
    EXPECT_EQ(OnlyKept(RecoveryItem::Table), "recovered");
}

TEST_F(RecoveryStoreTest, FindsNothingButRegularFiles) {
    // A state folder that does not exist yet gives an empty list, not an error.
    EXPECT_TRUE(Store().find(RecoveryItem::Table).empty());  // no folder yet
    fs::create_directories(Folder());
    // A FIFO at the name: opening it for reading would block with no writer, so find must skip it.
    ASSERT_EQ(::mkfifo(Store().path(RecoveryItem::Table).c_str(), 0600), 0);
    EXPECT_TRUE(Store().find(RecoveryItem::Table).empty());  // no writer: not waited for
    // A folder at the anniversary file's name is not a recovery either.
    fs::create_directory(Store().path(RecoveryItem::AnniversaryText));
    EXPECT_TRUE(Store().find(RecoveryItem::AnniversaryText).empty());
}

TEST_F(RecoveryStoreTest, ASaveThatCannotBeDoneThrowsTheFileErrorAndLeavesNoTemporary) {
    // A non-empty folder at the name cannot be replaced by a file, so the save has to fail.
    fs::create_directories(Store().path(RecoveryItem::Table) / "occupied");
    try {
        Store().save(RecoveryItem::Table, "x");
        ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
        // The message names the full path and is compared as CP932 bytes.
        EXPECT_EQ(error.message(), Sjis("ファイル " + Store().path(RecoveryItem::Table).string() +
                                        " を作成できません"));
    }
    // After the failure only the blocking folder is left; the save removed any temporary it made.
    EXPECT_EQ(NamesIn(Folder()),
              std::vector<std::string>{Store().path(RecoveryItem::Table).filename().string()});

    // A folder that cannot be made: a file where it should be.
    const RecoveryStore blocked(folder_ / "file" / "lumivo", folder_ / "lumivo", "aa");
    WriteBytes(folder_ / "file", "");
    EXPECT_THROW(blocked.save(RecoveryItem::Table, "x"), EFileError);
}

TEST(LocalMinuteTextTest, ShowsTheLocalDateAndTimeToTheMinute) {
    {
        // ScopedVariable sets TZ for its block and restores it after; the text is local
        // "YYYY/MM/DD HH:MM".
        const ScopedVariable zone("TZ", "UTC0");
        EXPECT_EQ(LocalMinuteText(1098133530), "2004/10/18 21:05");
    }
    // "JST-9" is nine hours east of UTC, so 21:05 becomes 06:05 on the next day and time 0 becomes
    // 09:00.
    const ScopedVariable zone("TZ", "JST-9");
    EXPECT_EQ(LocalMinuteText(1098133530), "2004/10/19 06:05");
    EXPECT_EQ(LocalMinuteText(0), "1970/01/01 09:00");
}

}  // namespace
}  // namespace lumivo
