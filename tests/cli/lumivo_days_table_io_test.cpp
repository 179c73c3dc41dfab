// lumivo-days table: where "--save" writes when the target is one of its own descriptors, and
// tables written in UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/cli/lumivo_days_fixture.h"

namespace lumivo::testing {
namespace {

class LumivoDaysTableIo : public LumivoDays {
  protected:
    void SetUp() override {
        table_ = TableFile("t.csv", {"名前,ヒント表示,誕生日,星座", "太郎,たろう,1990/5/22,"});
        const Outcome reference = Run({"table", table_, "--save", Path("saved.csv")});
        ASSERT_EQ(reference.status, 0) << reference.err;
        saved_ = ReadBytes(folder / "saved.csv");
        json_ = reference.out;
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // The shell line that runs "lumivo-days table t.csv --save TARGET" with the redirections.
    std::string Command(const std::string& target, const std::string& redirections) const {
        return "env -u LC_ALL -u LC_TIME LANG=ja_JP.UTF-8 " + ShellQuoted(Program()) +
               ShellWords({"table", table_, "--save", target}) + " </dev/null " + redirections;
    }

    std::string table_;
    std::string saved_;  // the table file's bytes, as --save writes them to a file
    std::string json_;   // the table as printed
};

// A target that is the program's own standard output or error, or any descriptor of it, is
// written through that descriptor: what the shell opened for appending keeps its old content,
// and no file is ever put in its place.
TEST_F(LumivoDaysTableIo, SavingToItsOwnDescriptorsWritesThroughThem) {
    const std::string log = ShellQuoted(Path("log.txt"));
    const std::string out = ShellQuoted(Path("out"));
    const std::string err = ShellQuoted(Path("err"));
    struct Case {
        std::string target;
        std::string redirections;
        std::string log;  // what log.txt holds after the run
        std::string out;  // what standard output got, when not the log
    } cases[] = {
        {"/dev/stdout", ">>" + log + " 2>" + err, "old\n" + saved_ + json_, ""},
        {"/dev/stdout", ">" + log + " 2>" + err, saved_ + json_, ""},
        {"/dev/stderr", ">" + out + " 2>>" + log, "old\n" + saved_, json_},
        {"/proc/self/fd/1", ">>" + log + " 2>" + err, "old\n" + saved_ + json_, ""},
        {"/dev/fd/3", ">" + out + " 2>" + err + " 3>>" + log, "old\n" + saved_, json_},
        {"/dev/stdout", "2>" + err + " | cat >>" + log, "old\n" + saved_ + json_, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " " + c.redirections);
        WriteBytes(folder / "log.txt", "old\n");
        WriteBytes(folder / "out", "");
        WriteBytes(folder / "err", "");
        const Outcome run = Shell(Command(c.target, c.redirections));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadBytes(folder / "log.txt"), c.log);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(folder.entries(),
                  (std::vector<std::string>{"err", "log.txt", "out", "saved.csv", "t.csv"}));
    }
}

// A table file in UTF-8, with or without a byte-order mark, is read as UTF-8 (and told on
// standard error), named as a file or handed over on standard input; one in code page 932 is
// read as it always was.
TEST_F(LumivoDaysTableIo, AUtf8TableIsReadAsUtf8AndSavedInShiftJis) {
    const std::string utf8 = "名前,ヒント表示,誕生日,星座\r\nゆう,ゆう,1990/5/22,\r\n";
    const struct {
        std::string operand;
        std::string input;  // standard input's file
        std::string named;  // how the notice names the table
    } sources[] = {
        {Path("u.csv"), "", Path("u.csv")},
        {"-", Path("u.csv"), "standard input"},
    };
    for (const auto& source : sources) {
        for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
            SCOPED_TRACE(source.operand + (bytes == utf8 ? "" : " with a byte-order mark"));
            WriteBytes(folder / "u.csv", bytes);
            const Outcome run =
                Run({"table", source.operand, "--save", Path("u-saved.csv")}, {}, source.input);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "lumivo-days: " + source.named + ": UTF-8 として読み込みました\n");
            EXPECT_NE(run.out.find("[\"ゆう\",\"ゆう\",\"1990/5/22\",\" \"]"), std::string::npos)
                << run.out;
            EXPECT_EQ(ReadBytes(folder / "u-saved.csv"),
                      Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\nゆう,ゆう,1990/5/22,\" \"\r\n"
                                  ",,,\r\n,,,\r\n,,,\r\n,,,\r\n"));
        }
    }
    const Outcome shiftJis = Run({"table", table_});
    EXPECT_EQ(shiftJis.err, "");
    EXPECT_EQ(shiftJis.out, json_);
}

}  // namespace
}  // namespace lumivo::testing
