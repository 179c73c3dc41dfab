/*
 * Checks that TrimCellBlanks drops only single-byte blanks and control bytes at either end, and
 * that IsBlankCell accepts text made only of those, but not two-byte blanks or DEL.
 */
#include "calendar/blank_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

TEST(BlankText, TrimsControlBytesAndBlanksOnly) {
    using namespace std::string_literals;
    EXPECT_EQ(TrimCellBlanks(" \t1992/5/22\r\n"), "1992/5/22");
    // The s suffix keeps the leading NUL in the string.
    EXPECT_EQ(TrimCellBlanks("\0\x01 a b \x20"s), "a b");
    EXPECT_EQ(TrimCellBlanks("\x81\x40x\x81\x40"), "\x81\x40x\x81\x40");  // full-width blanks stay
    EXPECT_TRUE(IsBlankCell(""));
    EXPECT_TRUE(IsBlankCell(" \t\r\n"s + '\0'));
    EXPECT_FALSE(IsBlankCell("\x81\x40"));
    EXPECT_FALSE(IsBlankCell("\x7f"));
}

}  // namespace
}  // namespace lumivo
