/*
 * Converts text between UTF-8 and code page 932 through the generated lookup tables, and checks
 * either encoding for well-formedness. NextUtf8CodePoint reads one code point per call and
 * advances a caller-held position; Utf8ToCp932 and IsWellFormedUtf8 both loop over it. FormOf
 * turns each code point into its stored form, through the two-level table in the BMP or the
 * dropped ranges beyond it. Decoding goes through kByteToUnicode, and for lead bytes through
 * kLeadRow and kPairToUnicode, with AppendUtf8 writing each result. Nothing is kept between calls.
 */
#include "platform/text/cp932.h"

#include <cstdint>

#include "platform/text/cp932_table.h"
#include "platform/text/utf8.h"

namespace lumivo {
namespace {

using namespace cp932_table;

constexpr char32_t kReplacement = 0xFFFD;

// The range the second byte of a UTF-8 sequence must lie in after its first byte b (0xC2..0xF4),
// and the sequence's length: the well-formed sequences of the Unicode standard.
struct Utf8Start {
    int length;
    unsigned char low;
    unsigned char high;
};

// A continuation byte (0x80..0xBF), 0xC0, 0xC1 or 0xF5..0xFF gives length 0. The narrowed ranges
// refuse overlong forms (E0 needs A0.., F0 needs 90..), surrogates (ED stops at 9F) and anything
// past U+10FFFF (F4 stops at 8F).
Utf8Start StartOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at) {
    // Requires at < text.size(). The first byte is always consumed, so every call advances and the
    // callers' loops end.
    const auto first = static_cast<unsigned char>(text[at++]);
    if (first < 0x80) {
        return first;
    }
    const Utf8Start start = StartOf(first);
    if (start.length == 0) {
        return kReplacement;
    }
    // 0x7F >> length keeps the first byte's payload bits: 0x1F, 0x0F or 0x07. For E3 81 82 this
    // gives 0x03, then 0xC1, then 0x3042.
    char32_t c = first & (0x7F >> start.length);
    for (int k = 1; k < start.length; ++k) {
        // A sequence cut off by the end of the text gives U+FFFD with at left at the end.
        if (at >= text.size()) {
            return kReplacement;
        }
        const auto next = static_cast<unsigned char>(text[at]);
        const unsigned char low = k == 1 ? start.low : 0x80;
        const unsigned char high = k == 1 ? start.high : 0xBF;
        // The bad byte is not consumed, so the next call starts on it. For E3 41 this gives
        // U+FFFD, then 'A'.
        if (next < low || next > high) {
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
        ++at;
    }
    return c;
}

namespace {

// For U+3042 the row is kUnicodeBlock[0x30] and the entry is 0x42. U+FFFD from an ill-formed
// sequence is looked up like any other code point.
std::uint16_t FormOf(char32_t c) {
    if (c <= 0xFFFF) {
        return kUnicodeToCp932[kUnicodeBlock[c >> 8]][c & 0xFF];
    }
    for (int i = 0; i < kDroppedBeyondBmpCount; ++i) {
        if (c >= kDroppedBeyondBmp[i].first && c <= kDroppedBeyondBmp[i].last) {
            return kDropped;
        }
    }
    return kNoForm;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::uint16_t form = FormOf(NextUtf8CodePoint(utf8, at));
        if (form == kNoForm) {
            out += '?';
        } else if (form == kDropped) {
            // at has already moved past the code point, so nothing is written for it.
            continue;
        } else if (form > 0xFF) {
            out += static_cast<char>(form >> 8);
            out += static_cast<char>(form & 0xFF);
        } else {
            out += static_cast<char>(form);
        }
    }
    return out;
}

bool HasCp932Form(char32_t c) {
    return FormOf(c) != kNoForm;
}

bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        // An ill-formed part reads as U+FFFD too, but never as the three bytes that encode it.
        if (NextUtf8CodePoint(text, at) == kReplacement &&
            text.substr(from, at - from) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 2);
    for (std::size_t at = 0; at < cp932.size();) {
        const auto b = static_cast<unsigned char>(cp932[at++]);
        char32_t c = kByteToUnicode[b];
        // A lead byte at the end of the text stays U+FFFD. With kSecondByteApart the second byte
        // is left unread for the next pass. Any other pair consumes both bytes, even when the pair
        // itself is U+FFFD.
        if (c == kLeadByte) {
            c = kReplacement;
            if (at < cp932.size()) {
                const std::uint16_t pair =
                    kPairToUnicode[kLeadRow[b] - 1][static_cast<unsigned char>(cp932[at])];
                if (pair != kSecondByteApart) {
                    c = pair;
                    ++at;
                }
            }
        }
        AppendUtf8(c, out);
    }
    return out;
}

bool IsWellFormedCp932(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at++]);
        char32_t c = kByteToUnicode[b];
        if (c == kLeadByte) {
            if (at == text.size()) {
                return false;
            }
            // The second byte is consumed unconditionally here; kSecondByteApart then fails the
            // check below.
            c = kPairToUnicode[kLeadRow[b] - 1][static_cast<unsigned char>(text[at++])];
        }
        if (c == kReplacement || c == kSecondByteApart) {
            return false;
        }
    }
    return true;
}

std::string PathForMessage(const std::filesystem::path& path) {
    // The path's native bytes are read as UTF-8.
    return Utf8ToCp932(path.string());
}

}  // namespace lumivo
