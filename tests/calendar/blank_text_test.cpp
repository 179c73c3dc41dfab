#include "calendar/blank_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

TEST(BlankText, TrimsControlBytesAndBlanksOnly) {
    using namespace std::string_literals;
    EXPECT_EQ(TrimBlanks(" \t1992/5/22\r\n"), "1992/5/22");
    EXPECT_EQ(TrimBlanks("\0\x01 a b \x20"s), "a b");
    EXPECT_EQ(TrimBlanks("\x81\x40x\x81\x40"), "\x81\x40x\x81\x40");  // full-width blanks stay
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n"s + '\0'));
    EXPECT_FALSE(IsBlank("\x81\x40"));
    EXPECT_FALSE(IsBlank("\x7f"));
}

}  // namespace
}  // namespace lumivo
