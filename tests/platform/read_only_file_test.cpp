/*
 * Checks ReadOnlyFile. openError keeps the errno of a failed open, status gives stat data for an
 * open file, and readUpTo(limit) reads at most limit plus one bytes.
 */
#include "platform/files/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

TEST(ReadOnlyFile, ReadsUpToOneByteMoreThanTheLimit) {
    TempFolder folder;
    constexpr std::size_t kLimit = 10;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{3}, kLimit, kLimit + 1, kLimit + 500}) {
        SCOPED_TRACE(size);
        std::string bytes(size, 'x');
        for (std::size_t i = 0; i < size; ++i) {
            // The bytes cycle through a-z, so a read that skipped or repeated bytes would not
            // compare equal.
            bytes[i] = static_cast<char>('a' + i % 26);
        }
        WriteBytes(folder / "file", bytes);
        ReadOnlyFile file(folder / "file");
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.openError(), 0);
        // Up to 11 bytes come back whole; longer files give their first 11, and the eleventh byte
        // tells the caller the limit was passed.
        EXPECT_EQ(file.readUpTo(kLimit), bytes.substr(0, kLimit + 1));
    }
}

TEST(ReadOnlyFile, AMissingFileTellsWhyAndAFifoWithoutWriterReadsEmptyAtOnce) {
    TempFolder folder;
    ReadOnlyFile missing(folder / "missing");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.openError(), ENOENT);
    EXPECT_FALSE(missing.status());

    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // O_NONBLOCK lets a FIFO with no writer open at once, and the read then returns "" instead of
    // waiting.
    ReadOnlyFile fifo(folder / "fifo", O_NONBLOCK);
    ASSERT_TRUE(fifo.isOpen());
    ASSERT_TRUE(fifo.status());
    EXPECT_TRUE(S_ISFIFO(fifo.status()->st_mode));
    EXPECT_EQ(fifo.readUpTo(100), "");
}

}  // namespace
}  // namespace lumivo
