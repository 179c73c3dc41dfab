// The generated code page 932 tables against ICU's converter (with the code page's corrections,
// which platform/cp932_test.cpp checks byte for byte): every byte sequence that decides how text
// is read, every Unicode scalar, and ill-formed UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "platform/text/icu_reference/icu_cp932.h"

namespace lumivo {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += Bytes({0xC0 | int(c >> 6), 0x80 | int(c & 0x3F)});
    } else if (c < 0x10000) {
        out += Bytes({0xE0 | int(c >> 12), 0x80 | int((c >> 6) & 0x3F), 0x80 | int(c & 0x3F)});
    } else {
        out += Bytes({0xF0 | int(c >> 18), 0x80 | int((c >> 12) & 0x3F),
                      0x80 | int((c >> 6) & 0x3F), 0x80 | int(c & 0x3F)});
    }
    return out;
}

TEST(Cp932Table, ReadsEveryByteAndEveryPairAsIcuDoes) {
    for (int first = 0; first < 256; ++first) {
        const std::string one = Bytes({first});
        ASSERT_EQ(Cp932ToUtf8(one), IcuCp932ToUtf8(one)) << first;
        for (int second = 0; second < 256; ++second) {
            // The pair with text after it: whether the second byte belongs to the character
            // decides where the next one starts.
            for (const std::string& text : {Bytes({first, second}), Bytes({first, second, 0x81}),
                                            Bytes({first, second, 0x81, 0x40})}) {
                ASSERT_EQ(Cp932ToUtf8(text), IcuCp932ToUtf8(text)) << first << " " << second;
            }
        }
    }
}

TEST(Cp932Table, WritesEveryUnicodeScalarAsIcuDoes) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::string text = Utf8Of(c);
        ASSERT_EQ(Utf8ToCp932(text), IcuUtf8ToCp932(text)) << std::hex << unsigned(c);
    }
}

// Broken UTF-8 (a file name in another encoding, an argument): as many "?" as ICU writes.
TEST(Cp932Table, WritesIllFormedUtf8AsIcuDoes) {
    const int edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                         0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string two = Bytes({first, second});
            ASSERT_EQ(Utf8ToCp932(two), IcuUtf8ToCp932(two)) << first << " " << second;
        }
        if (first < 0xC0) {
            continue;
        }
        for (int second : edges) {
            for (int third : edges) {
                for (int fourth : edges) {
                    const std::string text = Bytes({first, second, third, fourth, 'a'});
                    for (std::size_t length = 3; length <= text.size(); ++length) {
                        const std::string part = text.substr(0, length);
                        ASSERT_EQ(Utf8ToCp932(part), IcuUtf8ToCp932(part))
                            << first << " " << second << " " << third << " " << fourth;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumivo
