/*
 * Checks the INI-style profile text that holds settings. ProfileValue finds a key inside a named
 * section of a text, and WithProfileValues returns the text with keys replaced or added.
 * ReadProfileString and WriteProfileStrings do the same through a file on disk. Reading accepts LF
 * or CRLF line ends, and rewriting writes every line back with CRLF. A write that fails must leave
 * the old file as it was.
 */
#include "platform/files/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

TEST(ProfileValue, FindsKeysOfTheirOwnSectionOnly) {
    // Keys that stand before any section, or in another section, are not seen: "Top=7" and "Top=8"
    // never answer for POSITION, and "[ POSITION ]" matches despite its blanks.
    const std::string text =
        "; comment=1\r\n"
        "Top=7\r\n"
        "[program]\r\n"
        "Top=8\r\n"
        "[ POSITION ]\n"
        "  top =  -50  \n"
        "noequals\n"
        "Left=$20\n"
        "Empty=\n"
        "[Other]\n"
        "Width=9\n"
        "[POSITION]\n"
        "Width=10\n";
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"Top", "-50"},  // names match in any letter case, blanks around them are dropped
        {"LEFT", "$20"},  {"Empty", ""}, {"Width", ""},  // only the first section of a name counts
        {"comment", ""},                                 // a comment line is no key
        {"noequals", ""},
    };
    // Width is in a second [POSITION] section, after the first one has ended, so it is never
    // found.
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileValue(text, "POSITION", c.key), c.value) << c.key;
    }
    // A missing section or an empty text gives "", just as a missing or empty key does, so a
    // caller can't tell these cases apart.
    EXPECT_EQ(ProfileValue(text, "Missing", "Top"), "");
    EXPECT_EQ(ProfileValue("", "POSITION", "Top"), "");
}

TEST(WithProfileValues, CreatesSectionsInOrderOnAnEmptyText) {
    // With no sections present, each section is appended the first time a triple names it, and its
    // keys follow in the order given.
    EXPECT_EQ(WithProfileValues("", {{"PROGRAM", "Name", "lumivo"},
                                     {"PROGRAM", "Version", "V1.9"},
                                     {"POSITION", "Top", "-3"}}),
              "[PROGRAM]\r\nName=lumivo\r\nVersion=V1.9\r\n[POSITION]\r\nTop=-3\r\n");
}

TEST(WithProfileValues, ReplacesOrAddsKeysAndKeepsEveryOtherLine) {
    const std::string before =
        "; kept\n"
        "[Position]\n"
        "top = 1\n"
        "Other=x\n"
        "\n"
        "[Mine]\n"
        "A=b\n";
    // The existing "top = 1" is replaced by a line spelled with the given key. The new key goes
    // after the section's last key line, before the blank line that follows it.
    EXPECT_EQ(WithProfileValues(before, {{"POSITION", "Top", "5"}, {"POSITION", "Left", "6"}}),
              "; kept\r\n"
              "[Position]\r\n"
              "Top=5\r\n"
              "Other=x\r\n"
              "Left=6\r\n"
              "\r\n"
              "[Mine]\r\n"
              "A=b\r\n");
}

// A value holding line breaks or NUL (a folder's name may) stays on its key's line; a text that
// already holds such bytes is read and rewritten without harm.
TEST(WithProfileValues, AValueAddsNoLineOfItsOwn) {
    using namespace std::string_literals;
    const std::string hostile = "/opt/x\n[POSITION]\r\nTop=-20000\0\rLeft=9\n/"s;
    const std::string written =
        WithProfileValues("[POSITION]\r\nTop=5\r\n", {{"PROGRAM", "Path", hostile}});
    // CR, LF and NUL are dropped from the value, so the embedded "[POSITION]" and "Top=-20000"
    // stay inside the Path line and cannot act as a section or key.
    EXPECT_EQ(written,
              "[POSITION]\r\nTop=5\r\n[PROGRAM]\r\nPath=/opt/x[POSITION]Top=-20000Left=9/\r\n");
    EXPECT_EQ(ProfileValue(written, "POSITION", "Top"), "5");
    EXPECT_EQ(ProfileValue(written, "POSITION", "Left"), "");
    // Writing the same value again leaves the text unchanged.
    EXPECT_EQ(WithProfileValues(written, {{"PROGRAM", "Path", hostile}}), written);

    // Only CRLF or LF ends a line: the lone CR in "1\r2" and the NUL after "Top=" stay part of
    // their values.
    const std::string raw = "[POSITION]\r\nTop=\0-5\r\nLeft=1\r2\r\nWidth=3\r\n"s;
    EXPECT_EQ(ProfileValue(raw, "POSITION", "Top"), "\0-5"s);
    EXPECT_EQ(ProfileValue(raw, "POSITION", "Left"), "1\r2");
    EXPECT_EQ(ProfileValue(raw, "POSITION", "Width"), "3");
    // Only the Left line changes; the NUL in Top's line is kept byte for byte.
    EXPECT_EQ(WithProfileValues(raw, {{"POSITION", "Left", "4"}}),
              "[POSITION]\r\nTop=\0-5\r\nLeft=4\r\nWidth=3\r\n"s);
}

class ProfileFileTest : public ::testing::Test {
  protected:
    testing::TempFolder dir_;
};

TEST_F(ProfileFileTest, ReadingAMissingFileGivesEmptyAndCreatesNothing) {
    auto file = dir_ / "a.ini";
    // Reading a missing file gives "", and reading never creates the file.
    EXPECT_EQ(ReadProfileString(file, "POSITION", "Top"), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ProfileFileTest, WritesAndReadsBack) {
    auto file = dir_ / "a.ini";
    ASSERT_TRUE(WriteProfileStrings(file, {{"POSITION", "Top", "12"}}));
    // Each write reads the file and rewrites it, so the Top key from the first write survives the
    // second.
    ASSERT_TRUE(WriteProfileStrings(file, {{"POSITION", "Left", "34"}}));
    EXPECT_EQ(ReadProfileString(file, "POSITION", "Top"), "12");
    EXPECT_EQ(ReadProfileString(file, "position", "left"), "34");
}

TEST_F(ProfileFileTest, AFailedWriteLeavesTheOldFileByteForByte) {
    auto file = dir_ / "a.ini";
    const std::string old = "[POSITION]\nTop=1\n";
    { std::ofstream(file, std::ios::binary) << old; }

    {
        // While this FileSizeLimit is in scope the rewrite cannot complete. The old text's LF line
        // ends would have become CRLF, so equal bytes show that nothing was partly written.
        const testing::FileSizeLimit full(4);
        EXPECT_FALSE(WriteProfileStrings(file, {{"POSITION", "Top", "2"}}));
    }
    EXPECT_EQ(testing::ReadBytes(file), old);

    // A folder below a regular file can be written by nobody, not even root.
    EXPECT_FALSE(WriteProfileStrings(file / "b.ini", {{"POSITION", "Top", "2"}}));
    EXPECT_EQ(testing::ReadBytes(file), old);
}

}  // namespace
}  // namespace lumivo
