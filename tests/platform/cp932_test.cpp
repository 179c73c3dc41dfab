#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace lumivo {
namespace {

TEST(Cp932, JapaneseTextRoundTripsWithKnownBytes) {
    const std::string utf8 = "名前,太郎くん ｱｲｳ･～ 1990/5/22";
    const std::string cp932 = Utf8ToCp932(utf8);
    EXPECT_EQ(cp932.substr(0, 4), "\x96\xBC\x91\x4F");                  // 名前
    EXPECT_EQ(cp932.substr(5, 8), "\x91\xBE\x98\x59\x82\xAD\x82\xF1");  // 太郎くん
    EXPECT_EQ(cp932.substr(14, 5), "\xB1\xB2\xB3\xA5\x81");  // ｱｲｳ･ and the lead of ～
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

TEST(Cp932, HalfWidthMiddleDotIsOneByte) {
    EXPECT_EQ(Utf8ToCp932("･"), "\xA5");
    EXPECT_EQ(Cp932ToUtf8("\xA5"), "･");
}

TEST(Cp932, CharacterWithoutCp932FormBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp932("a€b"), "a?b");
    EXPECT_EQ(Utf8ToCp932("x😀y"), "x?y");
    EXPECT_EQ(Utf8ToCp932("café"), "caf?");
}

TEST(Cp932, InvalidBytesBecomeReplacementCharacter) {
    EXPECT_EQ(Cp932ToUtf8("a\x80"
                          "b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(Cp932ToUtf8("a\xA0"
                          "b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(Cp932ToUtf8("ab\x81"), "ab\uFFFD");  // a lead byte cut off at the end
}

TEST(Cp932, EmptyTextStaysEmpty) {
    EXPECT_EQ(Utf8ToCp932(""), "");
    EXPECT_EQ(Cp932ToUtf8(""), "");
}

TEST(Cp932, LongTextConvertsWhole) {
    std::string utf8;
    for (int i = 0; i < 20000; ++i) {
        utf8 += "ｱ";  // three UTF-8 bytes, one code page 932 byte
    }
    const std::string cp932 = Utf8ToCp932(utf8);
    EXPECT_EQ(cp932, std::string(20000, '\xB1'));
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

TEST(Cp932, PathForMessageConvertsTheName) {
    EXPECT_EQ(PathForMessage("/tmp/データ/café.csv"), "/tmp/\x83\x66\x81\x5B\x83\x5E/caf?.csv");
}

}  // namespace
}  // namespace lumivo
