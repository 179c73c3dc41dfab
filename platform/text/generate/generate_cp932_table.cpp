// Writes the code page 932 conversion tables (platform/text/cp932_table.h) as C++ source, read from
// ICU's "windows-31j" converter with the code page's corrections. Stops with a message when the
// converter does something the tables cannot hold, so that a changed ICU cannot pass unseen.
// Usage: generate_cp932_table OUTPUT.cpp
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/text/cp932_table.h"
#include "platform/text/icu_reference/icu_cp932.h"
#include "platform/text/utf8.h"

namespace {

using namespace lumivo;
using namespace lumivo::cp932_table;

// Exits with status 1, so a build step that runs the generator stops.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "generate_cp932_table: %s\n", what.c_str());
    std::exit(1);
}

// The code points of UTF-8 text (well-formed: it comes from the ICU converter).
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Only the first byte decides the length. The input is not validated, since it comes from
        // ICU's output.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string Utf8(char32_t c) {
    std::string out;
    AppendUtf8(c, out);
    return out;
}

// Each call makes one round trip through the ICU reference conversion.
std::vector<char32_t> Decode(std::initializer_list<unsigned char> bytes) {
    std::string text;
    for (unsigned char b : bytes) {
        text += static_cast<char>(b);
    }
    return CodePoints(IcuCp932ToUtf8(text));
}

struct DecodeTables {
    std::array<std::uint16_t, 256> single{};
    std::map<int, std::array<std::uint16_t, 256>> pairs;  // by lead byte
};

// A byte is a lead byte when some second byte makes one character with it.
DecodeTables ReadDecoding() {
    // Each first byte is decoded alone and then with each of the 256 second bytes: 65 536 pair
    // conversions in all.
    DecodeTables tables;
    for (int first = 0; first < 256; ++first) {
        const std::vector<char32_t> alone = Decode({static_cast<unsigned char>(first)});
        // Must fit in uint16 and stay below kLeadByte and kSecondByteApart (0xFFFE, 0xFFFF), which
        // the tables use as markers.
        if (alone.size() != 1 || alone[0] > 0xFFFD) {
            Fail("byte " + std::to_string(first) + " does not give one BMP character");
        }
        std::array<std::uint16_t, 256> row{};
        bool lead = false;
        for (int second = 0; second < 256; ++second) {
            const std::vector<char32_t> pair =
                Decode({static_cast<unsigned char>(first), static_cast<unsigned char>(second)});
            // Decoding the second byte on its own lets a two-character result be recognised as
            // "first byte, then second byte read alone".
            const std::vector<char32_t> secondAlone = Decode({static_cast<unsigned char>(second)});
            // Two bytes giving one character make the first byte a lead byte.
            if (pair.size() == 1) {
                lead = true;
                row[second] = static_cast<std::uint16_t>(pair[0]);
            } else if (pair.size() == 2 && pair[1] == secondAlone[0] &&
                       (pair[0] == alone[0] || pair[0] == 0xFFFD)) {
                // The first byte stands alone (or is broken into U+FFFD) and the second byte is
                // read on its own.
                row[second] = kSecondByteApart;
            } else {
                Fail("bytes " + std::to_string(first) + " " + std::to_string(second) +
                     " give an unexpected sequence");
            }
        }
        if (lead) {
            // A lone lead byte must decode as U+FFFD, because Cp932ToUtf8 writes U+FFFD for a lead
            // byte at the end of text.
            if (alone[0] != 0xFFFD) {
                Fail("lead byte " + std::to_string(first) + " has a form of its own");
            }
            tables.single[first] = kLeadByte;
            tables.pairs[first] = row;
        } else {
            for (int second = 0; second < 256; ++second) {
                if (row[second] != kSecondByteApart) {
                    Fail("byte " + std::to_string(first) + " joins the byte after it");
                }
            }
            tables.single[first] = static_cast<std::uint16_t>(alone[0]);
        }
    }
    return tables;
}

struct EncodeTables {
    std::array<std::uint16_t, 0x10000> bmp{};
    std::vector<CodePointRange> droppedBeyondBmp;
};

// The form of every code point: one or two bytes, none ("?"), or nothing at all.
EncodeTables ReadEncoding() {
    // Surrogates are skipped, so this covers 1 114 112 code points less 2 048, one ICU conversion
    // each.
    EncodeTables tables;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::string bytes = IcuUtf8ToCp932(Utf8(c));
        std::uint16_t form = kNoForm;
        // ICU wrote nothing for this code point.
        if (bytes.empty()) {
            form = kDropped;
        } else if (bytes.size() == 1 && (bytes != "?" || c == U'?')) {
            form = static_cast<unsigned char>(bytes[0]);
        } else if (bytes.size() == 2) {
            form = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                              static_cast<unsigned char>(bytes[1]));
        } else if (bytes != "?") {
            Fail("code point " + std::to_string(c) + " gives " + std::to_string(bytes.size()) +
                 " bytes");
        }
        // BMP forms all go into the flat table. Beyond the BMP only dropped code points are kept,
        // merged into ranges: dropped c, c+1 and c+2 become {c, c+2}.
        if (c <= 0xFFFF) {
            tables.bmp[c] = form;
        } else if (form == kDropped) {
            auto& ranges = tables.droppedBeyondBmp;
            if (!ranges.empty() && ranges.back().last + 1 == c) {
                ranges.back().last = c;
            } else {
                ranges.push_back({c, c});
            }
        } else if (form != kNoForm) {
            // FormOf answers kNoForm for any code point beyond the BMP that is not in a range, so
            // a real form there could not be stored.
            Fail("code point " + std::to_string(c) + " beyond the BMP has a form");
        }
    }
    return tables;
}

// Writes one 256-entry row in hex, 16 values per line.
void WriteRow(std::ofstream& out, const std::uint16_t* values) {
    out << "    {";
    for (int i = 0; i < 256; ++i) {
        out << (i % 16 == 0 ? "\n        " : " ") << "0x" << std::hex << values[i] << std::dec
            << ",";
    }
    out << "\n    },\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Fail("usage: generate_cp932_table OUTPUT.cpp");
    }
    const DecodeTables decoding = ReadDecoding();
    const EncodeTables encoding = ReadEncoding();
    const std::array<std::uint16_t, 0x10000>& forms = encoding.bmp;

    // Binary mode writes newlines unchanged; trunc replaces any previous output.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Generated by generate_cp932_table from ICU's \"windows-31j\" converter. Do not "
           "edit.\n"
           "#include \"platform/text/cp932_table.h\"\n\nnamespace lumivo::cp932_table {\n\n";

    out << "const std::uint16_t kByteToUnicode[256] = {";
    for (int b = 0; b < 256; ++b) {
        out << (b % 16 == 0 ? "\n    " : " ") << "0x" << std::hex << decoding.single[b] << std::dec
            << ",";
    }
    out << "\n};\n\nconst std::uint8_t kLeadRow[256] = {";
    // Row numbers start at 1 and rise in lead-byte order. The map below is iterated in the same
    // ascending order, so kLeadRow[b] - 1 indexes the row written for b.
    int row = 0;
    for (int b = 0; b < 256; ++b) {
        out << (b % 16 == 0 ? "\n    " : " ") << (decoding.pairs.count(b) ? ++row : 0) << ",";
    }
    out << "\n};\n\nconst std::uint16_t kPairToUnicode[][256] = {\n";
    for (const auto& [lead, values] : decoding.pairs) {
        WriteRow(out, values.data());
    }

    // Blocks of 256 code points; block 0 is the one without any form.
    std::vector<std::array<std::uint16_t, 256>> blocks(1);
    // blockOf starts at 0, so every high byte whose 256 code points all lack a form shares this
    // row. Other rows are not merged with each other.
    blocks[0].fill(kNoForm);
    std::array<int, 256> blockOf{};
    for (int high = 0; high < 256; ++high) {
        std::array<std::uint16_t, 256> block;
        std::copy_n(forms.begin() + high * 256, 256, block.begin());
        if (block != blocks[0]) {
            blockOf[high] = static_cast<int>(blocks.size());
            blocks.push_back(block);
        }
    }
    // Block indexes must fit the uint8_t entries of kUnicodeBlock.
    if (blocks.size() > 256) {
        Fail("too many blocks");
    }
    out << "};\n\nconst std::uint8_t kUnicodeBlock[256] = {";
    for (int high = 0; high < 256; ++high) {
        out << (high % 16 == 0 ? "\n    " : " ") << blockOf[high] << ",";
    }
    out << "\n};\n\nconst std::uint16_t kUnicodeToCp932[][256] = {\n";
    for (const auto& block : blocks) {
        WriteRow(out, block.data());
    }
    out << "};\n\nconst CodePointRange kDroppedBeyondBmp[] = {";
    for (const CodePointRange& range : encoding.droppedBeyondBmp) {
        out << "\n    {0x" << std::hex << static_cast<unsigned>(range.first) << ", 0x"
            << static_cast<unsigned>(range.last) << std::dec << "},";
    }
    // The trailing {0, 0} keeps the array non-empty when there are no ranges. The count leaves it
    // out, so FormOf never reads it.
    out << "\n    {0, 0},\n};\nconst int kDroppedBeyondBmpCount = "
        << encoding.droppedBeyondBmp.size() << ";\n\n}  // namespace lumivo::cp932_table\n";
    out.close();
    // Checking after close catches a failed open and failed writes alike.
    if (!out) {
        Fail(std::string("cannot write ") + argv[1]);
    }
    return 0;
}
