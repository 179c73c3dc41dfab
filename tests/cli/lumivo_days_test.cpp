// lumivo-days: the texts of show, events and table, and their errors.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/lumivo_days_fixture.h"

#include "platform/text/cp932.h"

namespace lumivo::testing {
namespace {

// Day 5,264 on 2004/10/18 counts the birthday as day 1: 5,114 days to 2004/5/22 (14 years plus the
// leap days 1992 to 2004) and 149 more to 10/18 give 5,263, plus one. Day 1,000 lies 999 days
// after the birthday, on 1993/2/14, aged 2 years 8 months.
TEST_F(LumivoDays, ShowPrintsThePersonAndTheDateOfDayN) {
    const Outcome run = Run({"show", "1990/5/22", "--on", "2004/10/18", "--day", "1000"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "今日は 2004(平成16)年10月18日(月) です。\n"
              "1990(平成2)年5月22日(火)\n"
              "午(うま)年の、双子(ふたご)座 です。\n"
              "今日で 5,264日め （14才4ヵ月）です。\n"
              "1,000\n"
              "日め （2才8ヵ月）は\n"
              "1993(平成5)年2月14日(日) でした。\n");
    EXPECT_EQ(run.err, "");
}

// Options may come before the birthday. Without --on the expected date is the clock's 2004/10/18,
// and the --sign text replaces the sign worked out from the birthday.
TEST_F(LumivoDays, ShowDefaultsToTodayAndTakesTheSignCell) {
    const Outcome run = Run({"show", "--sign", "かに座", "--day=5264", "1990/5/22"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "今日は 2004(平成16)年10月18日(月) です。\n"
              "1990(平成2)年5月22日(火)\n"
              "午(うま)年の、かに座 です。\n"
              "今日で 5,264日め （14才4ヵ月）です。\n"
              "5,264\n"
              "日め （14才4ヵ月）は\n"
              "2004(平成16)年10月18日(月) です。\n");
}

// An invalid calendar date is an error with status 1 that names the option, or BIRTHDAY for the
// operand; nothing goes to standard output.
TEST_F(LumivoDays, ErrorsGoToStandardErrorWithStatusOne) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"show", "1990/13/1"}, "lumivo-days: BIRTHDAY: '1990/13/1' is not a valid date\n"},
        {{"show", "1990/5/22", "--on", "2004/2/30"},
         "lumivo-days: --on: '2004/2/30' is not a valid date\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.args);
        // The second argument labels each case when a check fails.
        EXPECT_EQ(run.status, 1) << c.args[1];
        EXPECT_EQ(run.out, "") << c.args[1];
        EXPECT_EQ(run.err, c.message) << c.args[1];
    }
}

// Output that cannot be written (a full disk) is an error, never a success, for every command
// and output size; the message goes to standard error.
TEST_F(LumivoDays, OutputThatCannotBeWrittenIsAnError) {
    // /dev/full fails every write, so each command, whether its output is long or short, must
    // notice the failed write and report it.
    for (const std::string& command : {std::string("show 1990/5/22 --day 1000"),
                                       std::string("help"), std::string("--version")}) {
        SCOPED_TRACE(command);
        const Outcome run = Shell(ShellQuoted(program) + " " + command + " >/dev/full 2>" +
                                  ShellQuoted((folder / "err").string()));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "lumivo-days: cannot write the output\n");
    }
}

// Each case is malformed: no command, an unknown command, a missing or extra operand, an unknown
// option, an option without its value, an option that table does not take, and a value given to a
// flag. All exit with 2 and print the usage on standard error.
TEST_F(LumivoDays, UsageErrorsExitWithStatusTwo) {
    const std::vector<std::string> cases[] = {
        {},
        {"count", "1990/5/22"},
        {"show"},
        {"show", "1990/5/22", "1991/5/22"},
        {"show", "1990/5/22", "--bogus"},
        {"show", "1990/5/22", "--day"},
        {"table", "a.csv", "--on", "2005/1/1"},
        {"table", "a.csv", "--compact=yes"},
    };
    for (const auto& args : cases) {
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: lumivo-days show BIRTHDAY"), std::string::npos);
    }
    // --help is not a usage error: the usage goes to standard output with status 0.
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("lumivo-days events TABLE.csv"), std::string::npos);
}

// 太郎くん gets his hundredth days and his birthday. 花子, born within the range, has day 0 on the day
// before her birth and day 1 with a 0th birthday on it. Lines are in date order across persons;
// 5,480 on 2005/5/22 is 5,115 on 2004/5/22 plus 365.
TEST_F(LumivoDays, EventsListsTheAnniversariesOfTheTable) {
    const std::string table = TableFile("persons.csv", {
                                                           "名前,ヒント表示,誕生日,星座",
                                                           "太郎くん,たろうくん,1990/5/22,",
                                                           "花子,はなこ,2005/3/10,",
                                                       });
    const Outcome run = Run({"events", table, "--on", "2005/1/1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "2005/03/03(木) 太郎くん 5,400日め\n"
              "2005/03/09(水) 花子 0日め\n"
              "2005/03/10(木) 花子 1日め 0才誕生日\n"
              "2005/05/22(日) 太郎くん 5,480日め 15才誕生日\n"
              "2005/06/11(土) 太郎くん 5,500日め\n"
              "2005/06/17(金) 花子 100日め\n"
              "2005/09/19(月) 太郎くん 5,600日め\n"
              "2005/09/25(日) 花子 200日め\n"
              "2005/12/28(水) 太郎くん 5,700日め\n");
}

// The date texts stand in Japanese sentences, so they are Japanese in every locale; the numbers
// keep the locale's thousands separator.
TEST_F(LumivoDays, DateTextsAreJapaneseInEveryLocale) {
    const std::string table = TableFile("persons.csv", {
                                                           "名前,ヒント表示,誕生日,星座",
                                                           "太郎くん,たろうくん,1990/5/22,",
                                                       });
    const struct {
        const char* lang;
        const char* separator;
    } cases[] = {
        {"ja_JP.UTF-8", ","}, {"C.UTF-8", ","},     {"en_US.UTF-8", ","},
        {"ko_KR.UTF-8", ","}, {"ar_SA.UTF-8", ","}, {"de_DE.UTF-8", "."},
    };
    // Only the thousands separator differs between locales; de_DE is the one case with a dot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        lang = c.lang;
        const Outcome show = Run({"show", "1990/5/22", "--on", "2004/10/18"});
        EXPECT_EQ(show.status, 0) << show.err;
        EXPECT_EQ(show.out,
                  "今日は 2004(平成16)年10月18日(月) です。\n"
                  "1990(平成2)年5月22日(火)\n"
                  "午(うま)年の、双子(ふたご)座 です。\n"
                  "今日で 5" +
                      std::string(c.separator) + "264日め （14才4ヵ月）です。\n");
        // --days 1 narrows events to the --on day, 太郎くん's 5,400th.
        const Outcome events = Run({"events", table, "--on", "2005/3/3", "--days", "1"});
        EXPECT_EQ(events.status, 0) << events.err;
        EXPECT_EQ(events.out, "2005/03/03(木) 太郎くん 5" + std::string(c.separator) + "400日め\n");
    }
}

// A table without persons lists nothing in any form: the program's sample persons never reach a
// user's output or calendar file.
TEST_F(LumivoDays, EventsOfATableWithoutPersonsListNothing) {
    // Four tables with no person: a header alone, six rows of empty cells, a name made only of
    // spaces, and an empty file.
    const std::vector<std::string> tables = {
        TableFile("header.csv", {"名前,ヒント表示,誕生日,星座"}),
        TableFile("blank.csv", {",,,", ",,,", ",,,", ",,,", ",,,", ",,,"}),
        TableFile("blank-names.csv", {"名前,ヒント表示,誕生日,星座", "  ,たろう,1990/5/22,"}),
        TableFile("empty.csv", {}),
    };
    const struct {
        const char* format;
        const char* out;
    } formats[] = {
        {"text", ""},
        {"json", "[]\n"},
        {"ics",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumivo//Lumivo//JA\r\n"
         "CALSCALE:GREGORIAN\r\nEND:VCALENDAR\r\n"},
    };
    for (const std::string& table : tables) {
        for (const auto& f : formats) {
            SCOPED_TRACE(table + " " + f.format);
            // Each format still writes its empty form: nothing for text, an empty array for JSON,
            // and a calendar with no events in CRLF lines for iCalendar. The notice goes to
            // standard error, with status 0.
            const Outcome run = Run({"events", table, "--on", "2004/5/22", "--format", f.format});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, f.out);
            EXPECT_EQ(run.err, "lumivo-days: " + table +
                                   ": the table holds no persons; nothing is listed\n");
        }
    }
    // table shows the rows as they are.
    EXPECT_EQ(Run({"table", tables[0]}).out,
              "[[\"名前\",\"ヒント表示\",\"誕生日\",\"星座\"],\n"
              " [\"\",\"\",\"\",\"\"],\n [\"\",\"\",\"\",\"\"],\n [\"\",\"\",\"\",\"\"],\n"
              " [\"\",\"\",\"\",\"\"],\n [\"\",\"\",\"\",\"\"]]\n");
}

// Control characters in a table's texts, in an argument or in a file name cannot steer the
// terminal: text output shows them; JSON escapes them.
TEST_F(LumivoDays, ControlCharactersAreShownNotSentToTheTerminal) {
    // The quoted name holds an OSC title sequence ended by BEL, a colour sequence and DEL, all in
    // one cell.
    const std::string table =
        TableFile("evil.csv", {
                                  "名前,ヒント表示,誕生日,星座",
                                  "\"\x1b]0;T\x07\x1b[31mEvil\x7f\",x,1990/5/22,",
                              });
    const Outcome events = Run({"events", table, "--on", "2005/5/22", "--days", "1"});
    EXPECT_EQ(events.status, 0) << events.err;
    // Text output shows each control character in caret form: ESC as ^[, BEL as ^G, DEL as ^?.
    EXPECT_EQ(events.out, "2005/05/22(日) ^[]0;T^G^[[31mEvil^? 5,480日め 15才誕生日\n");

    const Outcome json =
        Run({"events", table, "--on", "2005/5/22", "--days", "1", "--format", "json"});
    EXPECT_NE(json.out.find("\"name\": \"\\u001b]0;T\\u0007\\u001b[31mEvil\\u007f\""),
              std::string::npos)
        << json.out;

    // The --sign argument is shown the same way, with the tab as ^I.
    const Outcome sign = Run({"show", "1990/5/22", "--on", "2004/10/18", "--sign", "\x1b[2J\tX"});
    EXPECT_EQ(sign.status, 0) << sign.err;
    EXPECT_NE(sign.out.find("午(うま)年の、^[[2J^IX です。\n"), std::string::npos) << sign.out;

    // A file name with control characters appears in caret form inside the error message.
    const std::string name = (folder / "\x1b[31m.csv").string();
    const Outcome missing = Run({"events", name});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "lumivo-days: ファイル " + (folder / "^[[31m.csv").string() + " は開けません\n");
    // U+009B, the one-character form of ESC [.
    const Outcome unknown =
        Run({"\x1b[31m\xc2\x9b"
             "1m"});
    EXPECT_EQ(unknown.status, 2);
    // In the error, the lone U+009B becomes U+FFFD (EF BF BD) instead of reaching the terminal.
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
              "lumivo-days: unknown command: ^[[31m\xef\xbf\xbd"
              "1m");
    // No raw ESC, BEL, DEL or UTF-8 U+009B is left in the outputs of the four runs.
    for (const Outcome* run : {&events, &sign, &missing, &unknown}) {
        EXPECT_EQ(run->out.find_first_of("\x1b\x07\x7f"), std::string::npos) << run->out;
        EXPECT_EQ(run->err.find_first_of("\x1b\x07\x7f"), std::string::npos) << run->err;
        EXPECT_EQ(run->err.find("\xc2\x9b"), std::string::npos) << run->err;
    }
}

TEST_F(LumivoDays, EventsStopsAtAFileOrBirthdayError) {
    const std::string missing = (folder / "missing.csv").string();
    const Outcome notThere = Run({"events", missing, "--on", "2005/1/1"});
    EXPECT_EQ(notThere.status, 1);
    EXPECT_EQ(notThere.err, "lumivo-days: ファイル " + missing + " は開けません\n");

    const std::string table = TableFile("bad.csv", {
                                                       "名前,ヒント表示,誕生日,星座",
                                                       "太郎くん,たろうくん,1990/5/22,",
                                                       "次郎,じろう,いつか,",
                                                   });
    // One bad birthday stops the whole command before anything is printed, even the valid person's
    // line.
    const Outcome bad = Run({"events", table, "--on", "2005/1/1"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "lumivo-days: " + table + ": 'いつか' is not a valid date\n");
}

TEST_F(LumivoDays, TablePrintsTheRowsAsRead) {
    // The table is CP932 with CRLF lines, an empty line and quoted cells with doubled quotes; a
    // raw 0xFF byte and a backslash are appended after the conversion so they stay as bytes.
    WriteBytes(folder / "gaps.csv", Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\n"
                                                "太郎くん,たろうくん,1990/5/22,\r\n"
                                                "\r\n"
                                                "\"花 子\",\"say \"\"hi\"\"\",1995/5/22,") +
                                        "\xff\\\r\n");
    const Outcome run = Run({"table", (folder / "gaps.csv").string()});
    EXPECT_EQ(run.status, 0);
    // 0xFF comes out as U+FFFD and the backslash as an escaped backslash. A named row's empty sign
    // cell reads as a single space, and the output is padded to six rows.
    EXPECT_EQ(run.out,
              "[[\"名前\",\"ヒント表示\",\"誕生日\",\"星座\"],\n"
              " [\"太郎くん\",\"たろうくん\",\"1990/5/22\",\" \"],\n"
              " [\"\",\"\",\"\",\"\"],\n"
              " [\"花 子\",\"say \\\"hi\\\"\",\"1995/5/22\",\"\xef\xbf\xbd\\\\\"],\n"
              " [\"\",\"\",\"\",\"\"],\n"
              " [\"\",\"\",\"\",\"\"]]\n");
}

// A cell far longer than the pieces the JSON is written in comes out whole: no character is cut
// where a piece ends, also in a long run of bytes that could all start a character.
TEST_F(LumivoDays, TablePrintsHugeCellsWhole) {
    // The cell is 200,002 bytes: 1, then 100,000 from 寿, 1, then 100,000 from ア, so it spans many
    // output pieces.
    std::string name = "x";
    for (int i = 0; i < 50000; ++i) {
        name += Utf8ToCp932("寿");  // 8E F5: both bytes may lead a character
    }
    name += "\x81";  // pairs with nothing after it
    for (int i = 0; i < 50000; ++i) {
        name += Utf8ToCp932("ア");  // 83 41
    }
    WriteBytes(folder / "huge.csv", name + ",r,1990/5/22,s\r\n");
    const Outcome run = Run({"table", (folder / "huge.csv").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The single row is followed by five empty rows, as in the other table outputs.
    const std::string empty = ",\n [\"\",\"\",\"\",\"\"]";
    // EXPECT_TRUE on the comparison keeps a failure from printing both huge strings.
    EXPECT_TRUE(run.out == "[[\"" + Cp932ToUtf8(name) + "\",\"r\",\"1990/5/22\",\"s\"]" + empty +
                               empty + empty + empty + empty + "]\n");
}

TEST_F(LumivoDays, TableCompactsAndSaves) {
    const std::string table = TableFile("gaps.csv", {
                                                        "名前,ヒント表示,誕生日,星座",
                                                        "太郎くん,たろうくん,1990/5/22,",
                                                        "",
                                                        "\"花 子\",はなこ,1995/5/22,うお座",
                                                    });
    const std::string saved = (folder / "saved.csv").string();
    // --compact drops the empty line, leaving three rows that are then padded to six; --save
    // writes them as CP932 with CRLF, with the empty sign as a quoted space.
    const Outcome run = Run({"table", table, "--compact", "--save", saved});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "[[\"名前\",\"ヒント表示\",\"誕生日\",\"星座\"],\n"
              " [\"太郎くん\",\"たろうくん\",\"1990/5/22\",\" \"],\n"
              " [\"花 子\",\"はなこ\",\"1995/5/22\",\"うお座\"],\n"
              " [\"\",\"\",\"\",\"\"],\n"
              " [\"\",\"\",\"\",\"\"],\n"
              " [\"\",\"\",\"\",\"\"]]\n");
    EXPECT_EQ(ReadBytes(saved), Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\n"
                                            "太郎くん,たろうくん,1990/5/22,\" \"\r\n"
                                            "\"花 子\",はなこ,1995/5/22,うお座\r\n"
                                            ",,,\r\n,,,\r\n,,,\r\n"));
}

// "--save" onto a FIFO (what a script's process substitution hands over) writes into it; it
// stays a FIFO, as a device would stay a device.
TEST_F(LumivoDays, TableSavesIntoAFifo) {
    const std::string table = TableFile("one.csv", {"名前,ヒント表示,誕生日,星座"});
    const std::filesystem::path fifo = folder / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened first and without blocking: a FIFO's writer waits until a reader
    // exists, and a blocking open for reading would wait for a writer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Outcome run = Run({"table", table, "--save", fifo.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string received(4096, '\0');
    // What the program wrote stays in the pipe after it closes; one read of 4096 bytes takes it
    // all, since the saved table is short.
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    // A failed or empty read leaves an empty string.
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(received,
              Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n"));
    // The path is still a FIFO, not a regular file put in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(LumivoDays, TableSaveFailureIsAnErrorAndPrintsNothing) {
    const std::string table = TableFile("one.csv", {"名前,ヒント表示,誕生日,星座"});
    // The target's folder does not exist, so the file cannot be created.
    const std::string target = (folder / "no-such-folder" / "out.csv").string();
    const Outcome run = Run({"table", table, "--save", target});
    EXPECT_EQ(run.status, 1);
    // The JSON is not printed when saving fails.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lumivo-days: --save: ファイル " + target + " を作成できません\n");
}

}  // namespace
}  // namespace lumivo::testing
