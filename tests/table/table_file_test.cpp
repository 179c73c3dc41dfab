/*
 * Exercises reading and writing the table file through ReadTableFile, WriteTableFile and
 * TableFileBytes against real files in a temporary folder. Reading overwrites only the rows the
 * file has lines for, which the tests detect by starting from a table whose every cell is
 * "untouched". Writing emits six lines of four comma-joined fields in code page 932. The tests
 * cover line-end styles, the encodings the reader recognises, 0x00, chunk edges, early stopping on
 * a pipe, and the messages and kept files when opening, creating or writing fails.
 */
#include "table/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "table/compact.h"
#include "table/table_line.h"
#include "table/table_lines.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

PersonTable ExampleTable() {
    PersonTable table;
    // The header goes through LineToRow so it is split into four cells as a read line would be;
    // row 1's star sign cell is left empty.
    LineToRow(table, 0, Sjis("名前,ヒント表示,誕生日,星座"));
    table.setCell(1, 0, Sjis("太郎くん"));
    table.setCell(1, 1, Sjis("たろうくん"));
    table.setCell(1, 2, "1990/5/22");
    return table;
}

// A table whose every cell says it was not touched.
PersonTable Untouched() {
    PersonTable table;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            table.setCell(row, column, "untouched");
        }
    }
    return table;
}

// Returns the message of an EFileError thrown by the action, or "(no error)" when nothing is
// thrown, so a missing error shows up as a mismatched string; other exceptions pass through.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EFileError& error) {
        return error.message();
    }
    return "(no error)";
}

class TableFile : public ::testing::Test {
  protected:
    // The table is taken by value and returned after reading, so each call starts from its own
    // copy, Untouched by default.
    PersonTable readFile(std::string_view bytes, PersonTable table = Untouched()) {
        const auto path = folder_ / "in.csv";
        WriteBytes(path, bytes);
        ReadTableFile(table, path);
        return table;
    }

    TempFolder folder_;
};

TEST_F(TableFile, WritesTheExampleByteForByte) {
    const std::string expected = Sjis(
        "名前,ヒント表示,誕生日,星座\r\n"
        "太郎くん,たろうくん,1990/5/22,\r\n"
        ",,,\r\n,,,\r\n,,,\r\n,,,\r\n");
    // Empty cells are written as nothing between commas, and the four empty rows still get a line
    // each; TableFileBytes gives the same bytes WriteTableFile puts in the file.
    EXPECT_EQ(TableFileBytes(ExampleTable()), expected);
    const auto path = folder_ / "example.csv";
    WriteTableFile(ExampleTable(), path);
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(TableFile, ReadCompactWriteReachesAFixedPoint) {
    const auto path = folder_ / "table.csv";
    WriteTableFile(ExampleTable(), path);

    PersonTable table;
    ReadTableFile(table, path);
    // Reading turns each empty field between or after commas into a single blank, so the star sign
    // cell and every cell of the empty rows come back as " ".
    EXPECT_EQ(table.cell(1, 3), " ");
    for (int row = 2; row < PersonTable::kRows; ++row) {
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            EXPECT_EQ(table.cell(row, column), " ");
        }
    }
    const PlainMessage noMessage = [](const std::string& text) { FAIL() << text; };
    // Compact must report 1 and never call the message callback, which would fail the test. The
    // written file then quotes row 1's blank, while rows 2 to 5 go back to ",,,".
    EXPECT_EQ(Compact(table, PersonTable{}, noMessage), 1);
    WriteTableFile(table, path);
    const std::string settled = Sjis(
        "名前,ヒント表示,誕生日,星座\r\n"
        "太郎くん,たろうくん,1990/5/22,\" \"\r\n"
        ",,,\r\n,,,\r\n,,,\r\n,,,\r\n");
    EXPECT_EQ(ReadBytes(path), settled);

    // A second round trip must write the same bytes, so repeated load and save no longer changes
    // the file.
    PersonTable again;
    ReadTableFile(again, path);
    EXPECT_EQ(Compact(again, PersonTable{}, noMessage), 1);
    WriteTableFile(again, path);
    EXPECT_EQ(ReadBytes(path), settled);
}

TEST_F(TableFile, LineEndsOfOtherProgramsReadTheSame) {
    const PersonTable crLf = readFile("h,h\r\na,b\r\nc\r\n");
    EXPECT_EQ(crLf.cell(1, 1), "b");
    EXPECT_EQ(crLf.cell(2, 0), "c");
    EXPECT_EQ(crLf.cell(3, 0), "untouched");
    // LF alone, CR alone and a mix of the two each end a line just as CR LF does.
    EXPECT_EQ(readFile("h,h\na,b\nc\n"), crLf);
    EXPECT_EQ(readFile("h,h\ra,b\rc\r"), crLf);
    EXPECT_EQ(readFile("h,h\ra,b\nc"), crLf);

    // LF CR is two breaks; the empty line between them fills its row with nothing.
    const PersonTable lfCr = readFile("h,h\n\ra,b\n");
    EXPECT_EQ(lfCr.cell(1, 0), "");
    EXPECT_EQ(lfCr.cell(1, 3), "");
    EXPECT_EQ(lfCr.cell(2, 1), "b");

    // The second CR LF adds an empty line that fills row 2 with empty cells; nothing follows it,
    // so row 3 keeps its content.
    const PersonTable twoBreaks = readFile("h,h\r\na,b\r\n\r\n");
    EXPECT_EQ(twoBreaks.cell(2, 0), "");
    EXPECT_EQ(twoBreaks.cell(3, 0), "untouched");
}

// A table file that a spreadsheet or an editor wrote in UTF-8 (with or without a byte-order
// mark) is read as UTF-8; one that is well-formed code page 932 is read as it always was, even
// when its bytes happen to be UTF-8 too; one that is neither stays as it was.
TEST_F(TableFile, Utf8FilesAreReadAsUtf8AndOthersAsTheyAre) {
    const std::string bom = "\xEF\xBB\xBF";
    // 健太, ひな, 結衣 and the header are well-formed code page 932 as UTF-8 bytes too;
    // ママ and ゆう are not.
    const std::string family =
        "名前,ヒント表示,誕生日,星座\r\n健太,けんた,1990/5/22,\r\nひな,ひな,2001/2/3,\r\n"
        "結衣,ゆい,1995/4/5,\r\nママ,まま,1970/6/7,\r\nゆう,ゆう,2010/8/9,\r\n";
    const std::string inBoth = "名前,ヒント表示,誕生日,星座\r\n健太,kenta,1990/5/22,\r\n";
    // Half-width katakana names that are UTF-8 as well (ﾐｶ is "ж" there).
    const std::string katakana = "name,yomi,birthday,sign\r\nﾐｶ,mika,1990/5/22,\r\nﾅｵ,nao,,\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        TableFileEncoding encoding;
        std::string table;  // the table's first lines, as code page 932 bytes
    } cases[] = {
        {"UTF-8", family, TableFileEncoding::Utf8, Sjis(family)},
        {"UTF-8 with a byte-order mark", bom + family, TableFileEncoding::Utf8, Sjis(family)},
        {"byte-order mark, names well-formed in both", bom + inBoth, TableFileEncoding::Utf8,
         Sjis(inBoth)},
        {"no mark, names well-formed in both", inBoth, TableFileEncoding::ShiftJis, inBoth},
        {"code page 932", Sjis(family), TableFileEncoding::ShiftJis, Sjis(family)},
        {"code page 932 that is UTF-8 too", Sjis(katakana), TableFileEncoding::ShiftJis,
         Sjis(katakana)},
        {"neither", "h\r\n\xFF\xE3\x81,\x82\r\n", TableFileEncoding::ShiftJis,
         "h\r\n\xFF\xE3\x81,\x82\r\n"},
        {"ASCII with a byte-order mark", bom + "name,x\r\n", TableFileEncoding::Utf8, "name,x\r\n"},
        {"no code page 932 form", "h\r\nゆう😀,Zoë,〜\r\n", TableFileEncoding::Utf8,
         "h\r\n" + Sjis("ゆう") + "?,Zo?," + Sjis("～") + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder_ / "in.csv";
        WriteBytes(path, c.bytes);
        PersonTable table = Untouched();
        EXPECT_EQ(ReadTableFile(table, path), c.encoding);
        PersonTable expected = Untouched();
        // The expected table comes from splitting the converted text with SplitTableLines over an
        // untouched table, so rows past the file's lines stay untouched in both.
        const auto lines = SplitTableLines(c.table, PersonTable::kRows);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            LineToRow(expected, static_cast<int>(row), lines[row]);
        }
        EXPECT_EQ(table, expected);
    }

    // Saved in code page 932, as every table is.
    PersonTable table;
    WriteBytes(folder_ / "in.csv", bom + family);
    ReadTableFile(table, folder_ / "in.csv");
    WriteTableFile(table, folder_ / "out.csv");
    // The save writes code page 932 whatever encoding was read. Each star sign read back as a
    // blank is quoted, and the six lines fill all six rows, so no ",,," rows follow.
    EXPECT_EQ(ReadBytes(folder_ / "out.csv"),
              Sjis("名前,ヒント表示,誕生日,星座\r\n健太,けんた,1990/5/22,\" \"\r\n"
                   "ひな,ひな,2001/2/3,\" \"\r\n結衣,ゆい,1995/4/5,\" \"\r\n"
                   "ママ,まま,1970/6/7,\" \"\r\nゆう,ゆう,2010/8/9,\" \"\r\n"));
}

TEST_F(TableFile, NulEndsTheTableText) {
    // The 0x00 ends the whole text, not just its line: row 1 keeps "ab" and an empty second cell,
    // and the following line never reaches row 2.
    const PersonTable table = readFile(std::string("h\r\nab\0cd,e\r\nf,g\r\n", 16));
    EXPECT_EQ(table.cell(1, 0), "ab");
    EXPECT_EQ(table.cell(1, 1), "");
    EXPECT_EQ(table.cell(2, 0), "untouched");
}

TEST_F(TableFile, EightLinesFillSixRowsAndTheRestIsGoneAfterSaving) {
    const PersonTable table = readFile("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    EXPECT_EQ(table.cell(5, 0), "5");
    const auto path = folder_ / "out.csv";
    WriteTableFile(table, path);
    EXPECT_EQ(ReadBytes(path), "0,,,\r\n1,,,\r\n2,,,\r\n3,,,\r\n4,,,\r\n5,,,\r\n");
}

TEST_F(TableFile, TwoLinesLeaveTheOtherRowsUntouched) {
    // Fields a line lacks become empty, while rows past the last line keep what the table held
    // before.
    const PersonTable table = readFile("h1,h2,h3,h4\r\na,b\r\n");
    EXPECT_EQ(table.cell(0, 3), "h4");
    EXPECT_EQ(table.cell(1, 1), "b");
    EXPECT_EQ(table.cell(1, 2), "");
    for (int row = 2; row < PersonTable::kRows; ++row) {
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            EXPECT_EQ(table.cell(row, column), "untouched");
        }
    }
}

TEST_F(TableFile, LinesAcrossReadChunksReadAsTheWholeFileDoes) {
    // Long cells put the line breaks (and a CR LF split in two) around the reader's chunk edges.
    std::vector<std::size_t> lengths;
    // Each edge gives four lengths, from two below to one above, 16 files in all; later lines are
    // a third as long so their breaks land at other offsets.
    for (std::size_t edge : {4096u, 12288u, 65536u, 131072u}) {
        for (std::size_t length = edge - 2; length <= edge + 1; ++length) {
            lengths.push_back(length);
        }
    }
    for (std::size_t first : lengths) {
        std::string bytes = std::string(first, 'x') + "\r\n";
        for (int line = 1; line < 8; ++line) {
            bytes += std::string(first / 3, static_cast<char>('a' + line)) + ",b\r\n";
        }
        PersonTable expected = Untouched();
        // Splitting the whole text at once gives the reference that the chunked reader must agree
        // with.
        const auto lines = SplitTableLines(bytes, 6);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            LineToRow(expected, static_cast<int>(row), lines[row]);
        }
        EXPECT_EQ(readFile(bytes), expected) << first;
    }
}

// The reader must not wait for bytes past the lines it uses: a pipe whose writer stays open
// after six lines (or after a 0x00) would otherwise block it until the writer gives up.
TEST_F(TableFile, StopsReadingAfterTheLinesItUses) {
    for (std::string head :
         {std::string("0\r\n1\r\n2\r\n3\r\n4\r\n5\r"), std::string("0\r\n1\0", 5)}) {
        const auto path = folder_ / "pipe";
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        std::atomic<bool> readerDone = false;
        std::atomic<bool> writerGaveUp = false;
        std::thread writer([&] {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
            // The writer keeps the pipe open for at most 500 waits of 10 ms, about five seconds.
            // If the reader is still inside ReadTableFile then, writerGaveUp records that only the
            // close released it.
            for (int i = 0; i < 500 && !readerDone; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            writerGaveUp = !readerDone;
            ::close(fd);
        });
        PersonTable table;
        ReadTableFile(table, path);
        readerDone = true;
        writer.join();
        EXPECT_FALSE(writerGaveUp);
        EXPECT_EQ(table.cell(1, 0), "1");
        // mkfifo fails when the path exists, so the pipe is removed before the next head makes a
        // new one.
        std::filesystem::remove(path);
    }
}

TEST_F(TableFile, FileThatCannotBeOpenedIsReported) {
    const auto missing = folder_ / "データ" / "missing.csv";
    PersonTable table = Untouched();
    // A path in a folder that does not exist and a path that is a folder give the same message,
    // and the table keeps every cell.
    EXPECT_EQ(ErrorOf([&] { ReadTableFile(table, missing); }),
              Sjis("ファイル " + missing.string() + " は開けません"));
    EXPECT_EQ(ErrorOf([&] { ReadTableFile(table, folder_.path()); }),
              Sjis("ファイル " + folder_.path().string() + " は開けません"));
    EXPECT_EQ(table, Untouched());
}

TEST_F(TableFile, OnlyARegularFileIsAcceptedWhenAskedFor) {
    const auto fifo = folder_ / "fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto regular = folder_ / "table.csv";
    WriteBytes(regular, "h\r\nAnna,a,1990/1/2,\r\n");
    // A FIFO with no writer would hold the reader forever; it is refused at once, as a device is.
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
        PersonTable table = Untouched();
        // Both paths give the open-failure message and leave the table as it was; the same option
        // still accepts the regular file below.
        EXPECT_EQ(ErrorOf([&] { ReadTableFile(table, path, TableSource::RegularFileOnly); }),
                  Sjis("ファイル " + path.string() + " は開けません"));
        EXPECT_EQ(table, Untouched());
    }
    PersonTable table = Untouched();
    ReadTableFile(table, regular, TableSource::RegularFileOnly);
    EXPECT_EQ(table.cell(1, 0), "Anna");
}

TEST_F(TableFile, FileThatCannotBeCreatedIsReported) {
    const auto inMissingFolder = folder_ / "missing" / "out.csv";
    // A missing parent folder is not created, and a path that is a folder stays a folder.
    // Afterwards the folder holds only folder.csv, so a failed create leaves no other file behind.
    EXPECT_EQ(ErrorOf([&] { WriteTableFile(ExampleTable(), inMissingFolder); }),
              Sjis("ファイル " + inMissingFolder.string() + " を作成できません"));
    const auto folderPath = folder_ / "folder.csv";
    std::filesystem::create_directory(folderPath);
    EXPECT_EQ(ErrorOf([&] { WriteTableFile(ExampleTable(), folderPath); }),
              Sjis("ファイル " + folderPath.string() + " を作成できません"));
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"folder.csv"});
}

TEST_F(TableFile, SaveFailingPartWayKeepsTheOldFile) {
    const auto path = folder_ / "table.csv";
    const std::string old = "old,file\r\nkept\r\n";
    WriteBytes(path, old);
    {
        // While full is in scope, the test relies on the 20-byte size limit being below the
        // example's length, so the write fails part way with a stream write error.
        const testing::FileSizeLimit full(20);
        EXPECT_EQ(ErrorOf([&] { WriteTableFile(ExampleTable(), path); }),
                  Sjis("ストリームへの書き込みエラー"));
    }
    // The old bytes survive and no other entry remains, so a failed save neither truncates the
    // target nor leaves a partial file beside it.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"table.csv"});
}

}  // namespace
}  // namespace lumivo
