/*
 * Checks RecoveryStore, which keeps the unsaved table and the anniversary text as files under
 * fixed names in a private state folder. save writes an item, read returns its bytes and
 * modification time only for a regular file, and remove deletes it. A save replaces the old file
 * whole with a new owner-only file and throws EFileError with a Shift-JIS message when it cannot.
 * ScopedVariable changes HOME, XDG_STATE_HOME and TZ for a scope. LocalMinuteText turns a time
 * into local date and time text.
 */
#include "platform/files/recovery_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Sets an environment variable (or unsets it, with nullopt) until the end of the scope.
class ScopedVariable {
  public:
    // The old value is saved before Set so the destructor can restore it; a variable that was
    // unset is saved as nullopt and is unset again afterwards.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    // Copies are deleted so that no two objects restore the same variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // tzset runs after every change so that a new TZ value takes effect in later local-time
    // conversions.
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
        ::tzset();
    }
    const char* name_;
    std::optional<std::string> old_;
};

// lstat gives the mode of a symlink itself, not of its target, and the mask keeps the permission
// and special bits while dropping the file type.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class RecoveryStoreTest : public ::testing::Test {
  protected:
    fs::path Folder() const { return folder_ / "state" / "lumivo"; }
    // Each call makes a new store, so anything that carries over between calls can only be on
    // disk.
    RecoveryStore Store() const { return RecoveryStore(Folder()); }

    TempFolder folder_;
};

// The same folder rule as the state folder: an absolute XDG_STATE_HOME, otherwise
// HOME/.local/state.
TEST(RecoveryFolderTest, IsTheStateHomeWhenAbsoluteElseTheDefaultUnderHome) {
    struct Case {
        std::optional<std::string> stateHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/state", "/var/state/lumivo"},
        {std::nullopt, "/home/u/.local/state/lumivo"},
        {"", "/home/u/.local/state/lumivo"},
        {"relative/state", "/home/u/.local/state/lumivo"},
        {"~/state", "/home/u/.local/state/lumivo"},
    };
    const ScopedVariable home("HOME", "/home/u");
    for (const Case& c : cases) {
        const ScopedVariable stateHome("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(RecoveryFolderFromEnvironment(), fs::path(c.expected))
            << c.stateHome.value_or("(unset)");
    }
}

TEST_F(RecoveryStoreTest, KeepsEachItemUnderItsOwnNameAndReadsItBackWithItsTime) {
    const std::string table = Sjis("名前,読み,誕生日,星座\r\nゆう,ユウ,2001/02/03, \r\n");
    const std::string text = Sjis("2004/10/18(月) ゆう 1,000日目\r\n");
    Store().save(RecoveryItem::Table, table);
    Store().save(RecoveryItem::AnniversaryText, text);

    EXPECT_EQ(ReadBytes(Folder() / "unsaved-table.csv"), table);
    EXPECT_EQ(ReadBytes(Folder() / "unsaved-anniversaries.txt"), text);
    // Sets the access and modification times to a known second so that savedAt can be compared
    // exactly.
    const timespec times[2] = {{1098133530, 0}, {1098133530, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Store().path(RecoveryItem::Table).c_str(), times, 0), 0);

    const std::optional<Recovery> read = Store().read(RecoveryItem::Table);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, table);
    EXPECT_EQ(read->savedAt, 1098133530);
    EXPECT_EQ(Store().read(RecoveryItem::AnniversaryText)->bytes, text);

    Store().remove(RecoveryItem::Table);
    EXPECT_FALSE(Store().read(RecoveryItem::Table));
    EXPECT_FALSE(fs::exists(Folder() / "unsaved-table.csv"));
    EXPECT_TRUE(Store().read(RecoveryItem::AnniversaryText));
    // Removing an item that is not there raises no error.
    Store().remove(RecoveryItem::Table);  // nothing there: nothing happens
}

TEST_F(RecoveryStoreTest, OnlyTheUserMayReadTheFilesWhateverTheUmask) {
    // With umask 0, plain file creation would give world-readable modes; the store still yields
    // 0700 for the folder and 0600 for the file.
    const mode_t old = ::umask(0);
    Store().save(RecoveryItem::Table, "a");
    ::umask(old);
    EXPECT_EQ(ModeOf(Folder()), 0700u);
    EXPECT_EQ(ModeOf(Folder() / "unsaved-table.csv"), 0600u);

    // A file left readable by others is replaced by one that is not.
    ::chmod(Store().path(RecoveryItem::Table).c_str(), 0644);
    // A file changed to 0644 comes back as 0600, so the new file's mode does not come from the old
    // one.
    Store().save(RecoveryItem::Table, "b");
    EXPECT_EQ(ModeOf(Folder() / "unsaved-table.csv"), 0600u);
}

// A reader of the old recovery sees it whole; the new one takes its name complete, and no
// temporary is left beside it.
TEST_F(RecoveryStoreTest, ASaveReplacesTheOldFileWhole) {
    Store().save(RecoveryItem::Table, "old recovery, longer than the new one");
    // The old file is opened before the second save, so this descriptor keeps the old file's
    // contents.
    const int old = ::open(Store().path(RecoveryItem::Table).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    Store().save(RecoveryItem::Table, "new");

    char buffer[64] = {};
    // The old descriptor still reads the longer old text, so the save neither truncated nor wrote
    // into the existing file.
    const ssize_t n = ::pread(old, buffer, sizeof buffer, 0);
    ::close(old);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
              "old recovery, longer than the new one");
    EXPECT_EQ(ReadBytes(Store().path(RecoveryItem::Table)), "new");
    std::vector<std::string> names;
    // Only the final name is left in the folder, with no temporary beside it.
    for (const auto& entry : fs::directory_iterator(Folder())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"unsaved-table.csv"});
}

// Whatever occupies the recovery's name, the user's files are never written through it.
TEST_F(RecoveryStoreTest, ALinkAtTheNameIsReplacedNotFollowed) {
    const fs::path own = folder_ / "family.csv";
    WriteBytes(own, "the user's table");
    fs::create_directories(Folder());
    // A symlink at the recovery's name points to the user's own file.
    fs::create_symlink(own, Store().path(RecoveryItem::Table));

    EXPECT_FALSE(Store().read(RecoveryItem::Table));  // not read through the link either
    Store().save(RecoveryItem::Table, "recovered");
    EXPECT_EQ(ReadBytes(own), "the user's table");
    // The save replaces the link itself with a regular file holding the new bytes.
    EXPECT_FALSE(fs::is_symlink(Store().path(RecoveryItem::Table)));
    EXPECT_EQ(ReadBytes(Store().path(RecoveryItem::Table)), "recovered");
}

TEST_F(RecoveryStoreTest, ReadsNothingButARegularFile) {
    EXPECT_FALSE(Store().read(RecoveryItem::Table));  // no folder yet
    fs::create_directories(Folder());
    ASSERT_EQ(::mkfifo(Store().path(RecoveryItem::Table).c_str(), 0600), 0);
    EXPECT_FALSE(Store().read(RecoveryItem::Table));  // no writer: not waited for
    // A directory at the item's name also reads as nothing.
    fs::create_directory(Store().path(RecoveryItem::AnniversaryText));
    EXPECT_FALSE(Store().read(RecoveryItem::AnniversaryText));
}

TEST_F(RecoveryStoreTest, ASaveThatCannotBeDoneThrowsTheFileErrorAndLeavesNoTemporary) {
    // A non-empty folder at the item's name cannot be replaced by a file, so the save must fail.
    fs::create_directories(Folder() / "unsaved-table.csv" / "occupied");
    try {
        Store().save(RecoveryItem::Table, "x");
        ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
        // The message names the item's full path, turned into Shift-JIS together with the rest of
        // the text.
        EXPECT_EQ(error.message(), Sjis("ファイル " + Store().path(RecoveryItem::Table).string() +
                                        " を作成できません"));
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"unsaved-table.csv"});

    // A folder that cannot be made: a file where it should be.
    const RecoveryStore blocked(folder_ / "file" / "lumivo");
    // A regular file stands where the parent folder would be made, so the store's folder cannot be
    // created.
    WriteBytes(folder_ / "file", "");
    EXPECT_THROW(blocked.save(RecoveryItem::Table, "x"), EFileError);
}

TEST(LocalMinuteTextTest, ShowsTheLocalDateAndTimeToTheMinute) {
    {
        const ScopedVariable zone("TZ", "UTC0");
        // 1098133530 is 21:05:30 UTC; the seconds are cut off, not rounded up to 21:06.
        EXPECT_EQ(LocalMinuteText(1098133530), "2004/10/18 21:05");
    }
    // "JST-9" is nine hours ahead of UTC, so the same second falls at 06:05 on the next day and
    // the epoch falls at 09:00.
    const ScopedVariable zone("TZ", "JST-9");
    EXPECT_EQ(LocalMinuteText(1098133530), "2004/10/19 06:05");
    EXPECT_EQ(LocalMinuteText(0), "1970/01/01 09:00");
}

}  // namespace
}  // namespace lumivo
