#include "platform/text/cp932.h"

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

// What Linux input methods type for these characters has no code page 932 form of its own; the
// system's best-fit conversion writes the characters Japanese users mean, which read back as the
// code page's own forms.
TEST(Cp932, BestFitWritesTheCharactersUsersMean) {
    const struct {
        const char* typed;
        const char* bytes;
        const char* readBack;
    } cases[] = {
        {"〜", "\x81\x60", "～"},  // U+301C -> U+FF5E
        {"−", "\x81\x7C", "－"},   // U+2212 -> U+FF0D
        {"‖", "\x81\x61", "∥"},    // U+2016 -> U+2225
        {"—", "\x81\x5C", "―"},    // U+2014 -> U+2015
        {"¢", "\x81\x91", "￠"},  {"£", "\x81\x92", "￡"}, {"¬", "\x81\xCA", "￢"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.typed), c.bytes) << c.typed;
        EXPECT_EQ(Cp932ToUtf8(c.bytes), c.readBack) << c.typed;
        EXPECT_EQ(Utf8ToCp932(c.readBack), c.bytes) << c.readBack;
    }
    EXPECT_EQ(Utf8ToCp932("1〜3 −5"),
              "1\x81\x60"
              "3 \x81\x7C"
              "5");
}

TEST(Cp932, ControlBytesAreTheSameCodePoints) {
    for (const char control : {'\x1A', '\x1C', '\x7F', '\x1B', '\x1D', '\x09'}) {
        const std::string text = std::string("a") + control + "b";
        EXPECT_EQ(Cp932ToUtf8(text), text) << int(control);
        EXPECT_EQ(Utf8ToCp932(text), text) << int(control);
    }
    // Not a second byte after a lead byte: the lead byte alone is broken.
    EXPECT_EQ(Cp932ToUtf8("\x81\x7F"), "\uFFFD\x7F");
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

TEST(Cp932, WellFormedUtf8IsToldFromIllFormed) {
    const struct {
        std::string_view text;
        bool wellFormed;
    } kCases[] = {
        {"", true},
        {"/home/太郎/ルミボ", true},
        {"\uFFFD", true},             // the replacement character itself
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xC0\xAF", false},          // overlong "/"
        {"\xE0\x80\xAF", false},      // overlong "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"a\x80", false},     // a continuation byte alone
        {"\xEF\xBF", false},  // U+FFFD cut off
        {"\xE5\xA4", false},  // 太 cut off
        {"\xEF\xBF\xBD\xA4", false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(IsWellFormedUtf8(c.text), c.wellFormed) << c.text;
    }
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
