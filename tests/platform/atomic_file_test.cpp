#include "platform/atomic_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class AtomicFile : public ::testing::Test {
  protected:
    void TearDown() override { SetSaveByteLimitForTesting(std::nullopt); }
    TempFolder folder_;
};

TEST_F(AtomicFile, SavesNewFileWithUsualPermissions) {
    const auto target = folder_ / "new.csv";
    ASSERT_EQ(SaveFileAtomically(target, "abc\r\n"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "abc\r\n");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"new.csv"});

    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicFile, ReplacesOldFileAndLeavesNoTemporary) {
    const auto target = folder_ / "table.csv";
    WriteBytes(target, "old content that is longer than the new one");
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});
}

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissions) {
    const auto target = folder_ / "private.csv";
    WriteBytes(target, "old");
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(SaveFileAtomically(target, "new"), SaveOutcome::Saved);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(AtomicFile, SavesEmptyContent) {
    const auto target = folder_ / "empty.txt";
    WriteBytes(target, "old");
    ASSERT_EQ(SaveFileAtomically(target, ""), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "");
}

TEST_F(AtomicFile, ShortWriteLeavesOldFileAndNoTemporary) {
    const auto target = folder_ / "table.csv";
    const std::string old = "old\r\nbytes\r\n";
    WriteBytes(target, old);
    SetSaveByteLimitForTesting(3);
    EXPECT_EQ(SaveFileAtomically(target, "new content"), SaveOutcome::ShortWrite);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});

    SetSaveByteLimitForTesting(std::nullopt);
    EXPECT_EQ(SaveFileAtomically(target, "new content"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "new content");
}

TEST_F(AtomicFile, LimitAtExactSizeStillSaves) {
    const auto target = folder_ / "exact.txt";
    SetSaveByteLimitForTesting(5);
    EXPECT_EQ(SaveFileAtomically(target, "12345"), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(target), "12345");
}

TEST_F(AtomicFile, TargetThatCannotBeCreated) {
    const auto folderTarget = folder_ / "sub";
    std::filesystem::create_directory(folderTarget);
    WriteBytes(folderTarget / "inside.txt", "kept");
    EXPECT_EQ(SaveFileAtomically(folderTarget, "x"), SaveOutcome::CannotCreate);
    EXPECT_EQ(ReadBytes(folderTarget / "inside.txt"), "kept");

    EXPECT_EQ(SaveFileAtomically(folder_ / "missing" / "a.csv", "x"), SaveOutcome::CannotCreate);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"sub"});
}

}  // namespace
}  // namespace lumivo
