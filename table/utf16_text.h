#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumivo {

// Table files that an editor or a spreadsheet saved as UTF-16 ("Unicode text"). Read byte by
// byte as code page 932 they are garbage that the first 0x00 byte cuts short, and a save would
// keep only that garbage; they are converted as they are read instead.

enum class Utf16Order { None, LittleEndian, BigEndian };

struct Utf16Start {
    Utf16Order order = Utf16Order::None;
    std::size_t markBytes = 0;  // the byte-order mark, skipped before the text
};

// The bytes of a file's start that tell whether it is UTF-16 without a byte-order mark.
inline constexpr std::size_t kUtf16SampleBytes = 1024;

// Whether a file whose first bytes are head (up to kUtf16SampleBytes of them, fewer only when the
// file is shorter or cannot be waited for) holds UTF-16 text:
// - with a byte-order mark, FF FE (little-endian) or FE FF (big-endian), and a 0x00 byte in
//   head (every comma and line break has one in UTF-16; a save, code page 932 without 0x00
//   bytes, never has one, so a cell that starts with those bytes never turns its save into
//   UTF-16);
// - without a mark, only when the code page 932 reading would end at a 0x00 byte in head anyway
//   and exactly one order reads head as table text: code units well-formed, no U+0000, no
//   control character but tab, CR and LF, and at least one comma or line break.
// None otherwise: the file is read as it always was.
Utf16Start Utf16StartOf(std::string_view head);

// Converts UTF-16 text, given in pieces as it is read, to UTF-8.
class Utf16Decoder {
  public:
    explicit Utf16Decoder(Utf16Order order) : order_(order) {}

    // Appends the UTF-8 form of the next bytes to utf8, up to the first code unit that is not
    // text (a surrogate without its partner, U+0000); false from that unit on.
    bool decode(std::string_view bytes, std::string& utf8);

    // The end of the file: false when half a code unit or a lone high surrogate is left over.
    bool complete() const { return !failed_ && !haveOddByte_ && highSurrogate_ == 0; }

  private:
    bool take(char32_t unit, std::string& utf8);

    Utf16Order order_;
    bool failed_ = false;
    bool haveOddByte_ = false;
    unsigned char oddByte_ = 0;
    char32_t highSurrogate_ = 0;
};

}  // namespace lumivo
