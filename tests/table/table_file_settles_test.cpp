// Files the reader does not read byte for byte as code page 932 (UTF-16, a byte-order mark before
// code page 932 text, lone Shift-JIS lead bytes), loaded and saved again and again as the main
// window does: read into an empty table, compacted, written over the same file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "table/compact.h"
#include "table/table_file.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// UTF-8 text as UTF-16 bytes, little- or big-endian.
std::string Utf16(std::string_view utf8, bool little) {
    std::string out;
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += little ? low : high;
        out += little ? high : low;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

const std::string kFamily =
    "名前,ヒント表示,誕生日,星座\r\n健太,けんた,1990/5/22,\r\nひな,ひな,2001/2/3,\r\n";
// What every save of kFamily writes, in code page 932.
const std::string kFamilySaved = Sjis(
    "名前,ヒント表示,誕生日,星座\r\n健太,けんた,1990/5/22,\" \"\r\nひな,ひな,2001/2/3,\" \"\r\n"
    ",,,\r\n,,,\r\n,,,\r\n");

class TableFileSettles : public ::testing::Test {
  protected:
    // One load and save of the file, as the main window does them; the encoding it was read as.
    TableFileEncoding loadAndSave() {
        PersonTable table;
        const TableFileEncoding encoding = ReadTableFile(table, path_);
        Compact(table, PersonTable(), nullptr);
        WriteTableFile(table, path_);
        return encoding;
    }

    TempFolder folder_;
    const std::filesystem::path path_ = folder_ / "table.csv";
};

TEST_F(TableFileSettles, EveryFileTheReaderTakesIsTheSameFromTheFirstSaveOn) {
    const std::string bom8 = "\xEF\xBB\xBF";
    const std::string sjisFamily = Sjis(kFamily);
    struct Case {
        const char* what;
        std::string bytes;
        TableFileEncoding encoding;  // of the first load
        std::string saved;           // after the first, second and third save
    } cases[] = {
        {"UTF-16 LE with a byte-order mark", "\xFF\xFE" + Utf16(kFamily, true),
         TableFileEncoding::Utf16, kFamilySaved},
        {"UTF-16 BE with a byte-order mark", "\xFE\xFF" + Utf16(kFamily, false),
         TableFileEncoding::Utf16, kFamilySaved},
        {"UTF-16 LE without one", Utf16(kFamily, true), TableFileEncoding::Utf16, kFamilySaved},
        {"UTF-16 BE without one", Utf16(kFamily, false), TableFileEncoding::Utf16, kFamilySaved},
        {"UTF-16 without a code page 932 form", "\xFF\xFE" + Utf16("h\r\nゆう😀,Zoë,〜\r\n", true),
         TableFileEncoding::Utf16,
         "h,\" \",\" \",\" \"\r\n" + Sjis("ゆう") + "?,Zo?," + Sjis("～") +
             ",\" \"\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n"},
        // The mark's bytes stay in the first cell, as before files in UTF-8 were recognised.
        {"UTF-8 byte-order mark before code page 932", bom8 + sjisFamily,
         TableFileEncoding::ShiftJis, bom8 + kFamilySaved},
        {"UTF-8 byte-order mark before UTF-8", bom8 + kFamily, TableFileEncoding::Utf8,
         kFamilySaved},
        // What a row without a name holds (Compact drops it) does not decide how the rest is
        // read: read as code page 932 here, the UTF-8 rows would be read as UTF-8 after a save.
        {"UTF-8 with a nameless row in code page 932",
         "名前,x\r\nゆう,ゆう,2010/8/9,\r\n," + Sjis("ああ") + "\r\n", TableFileEncoding::Utf8,
         Sjis("名前,x,\" \",\" \"\r\nゆう,ゆう,2010/8/9,\" \"\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n")},
        // A lead byte without its second byte before a comma, a quotation mark or the line end.
        {"lone lead bytes before a comma and the line end", "h\r\nA\x82,x,1990/5/22,\x82\r\n",
         TableFileEncoding::ShiftJis,
         "h,\" \",\" \",\" \"\r\nA\x82,x,1990/5/22,\x82\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n"},
        {"lone lead bytes before quotation marks", "h\r\n\"A\x82\",x\x82\"y\",1990/5/22\r\n",
         TableFileEncoding::ShiftJis,
         "h,\" \",\" \",\" \"\r\nA\x82,\"x\x82\"\"y\"\"\",1990/5/22,\" \"\r\n,,,\r\n,,,\r\n,,,\r\n"
         ",,,\r\n"},
        {"a lone lead byte at the end of the file", "h\r\nA,x,1990/5/22,\x82",
         TableFileEncoding::ShiftJis,
         "h,\" \",\" \",\" \"\r\nA,x,1990/5/22,\x82\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path_, c.bytes);
        EXPECT_EQ(loadAndSave(), c.encoding);
        EXPECT_EQ(ReadBytes(path_), c.saved);
        for (const char* save : {"second", "third"}) {
            EXPECT_EQ(loadAndSave(), TableFileEncoding::ShiftJis) << save;
            EXPECT_EQ(ReadBytes(path_), c.saved) << save;
        }
    }
}

// UTF-16 text that is not well-formed is refused with a message, and the table is left as it
// was: nothing garbled reaches a later save.
TEST_F(TableFileSettles, Utf16ThatIsNotWellFormedIsRefused) {
    const std::string lines = Utf16("h\r\nA,a,1990/5/22\r\n", true);
    const std::string cases[] = {
        "\xFF\xFE" + lines + "x",  // an odd byte at the end
        "\xFF\xFE" + lines.substr(0, 6) + std::string("\x00\xDC", 2) +
            lines.substr(6),                           // a lone low surrogate
        "\xFE\xFF" + std::string("\xD8\x00\x00,", 4),  // a high one without its pair
        std::string("\xFF\xFE\0\0h\0\0\0", 8),         // UTF-32 LE
    };
    for (const std::string& bytes : cases) {
        WriteBytes(path_, bytes);
        PersonTable table;
        table.setCell(2, 0, "kept");
        const PersonTable before = table;
        try {
            ReadTableFile(table, path_);
            ADD_FAILURE() << "read: " << ::testing::PrintToString(bytes);
        } catch (const EFileError& error) {
            EXPECT_EQ(error.message(), Sjis("ファイル " + path_.string() +
                                            " は UTF-16 として読めない部分があるため開けません"));
        }
        EXPECT_EQ(table, before);
        EXPECT_EQ(ReadBytes(path_), bytes);
    }
    // What follows the lines the table is filled from is not read.
    WriteBytes(path_, "\xFF\xFE" + Utf16("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", true) +
                          std::string("\x00\xDC", 2));
    PersonTable table;
    EXPECT_EQ(ReadTableFile(table, path_), TableFileEncoding::Utf16);
    EXPECT_EQ(table.cell(5, 0), "5");
}

// Without a byte-order mark, a file is taken as UTF-16 only when its 0x00 bytes would end the
// code page 932 text anyway and the code units read as table text in exactly one order.
TEST_F(TableFileSettles, CodePage932WithA0x00IsNotTakenForUtf16) {
    struct Case {
        std::string bytes;
        std::string cell;  // row 0, cell 0
    } cases[] = {
        {std::string("h\r\nab\0cd,e\r\n", 12), "h"},
        {std::string("0\r\n1\0", 5), "0"},
        {std::string("a\0\0\0,\0", 6), "a"},  // U+0000 in either order
    };
    for (const Case& c : cases) {
        WriteBytes(path_, c.bytes);
        PersonTable table;
        EXPECT_EQ(ReadTableFile(table, path_), TableFileEncoding::ShiftJis);
        EXPECT_EQ(table.cell(0, 0), c.cell);
    }
}

}  // namespace
}  // namespace lumivo
