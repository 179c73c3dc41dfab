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

#include "platform/cp932.h"

namespace lumivo::testing {
namespace {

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

TEST_F(LumivoDays, ErrorsGoToStandardErrorWithStatusOne) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"show", "1990/13/1"}, "lumivo-days: BIRTHDAY: '1990/13/1' is not a valid date\n"},
        {{"show", "1990/5/22", "--on", "2004/2/30"},
         "lumivo-days: --on: '2004/2/30' is not a valid date\n"},
        {{"show", "1990/5/22", "--day", "40000"},
         "lumivo-days: --day: 日数は1～32767 の範囲で指定して下さい\n"},
        {{"show", "1990/5/22", "--day", "0"},
         "lumivo-days: --day: 日数は1～32767 の範囲で指定して下さい\n"},
        {{"show", "1990/5/22", "--day", "1,000"},
         "lumivo-days: --day: '1,000' is not a valid integer value\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.status, 1) << c.args[1];
        EXPECT_EQ(run.out, "") << c.args[1];
        EXPECT_EQ(run.err, c.message) << c.args[1];
    }
}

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
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("lumivo-days events TABLE.csv"), std::string::npos);
}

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

TEST_F(LumivoDays, EventsFallsBackToTheSamplesOfThisYear) {
    const std::string table = TableFile("header.csv", {"名前,ヒント表示,誕生日,星座"});
    const Outcome run = Run({"events", table, "--on", "2004/5/22"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "lumivo-days: " + table + ": データがありません。サンプルで設定します。\n");
    // The samples are born in 1992 (12 years before the clock's year 2004).
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "2004/05/22(土) 太郎くん 4,384日め 12才誕生日");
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
    const Outcome bad = Run({"events", table, "--on", "2005/1/1"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "lumivo-days: " + table + ": 'いつか' is not a valid date\n");
}

TEST_F(LumivoDays, TablePrintsTheRowsAsRead) {
    WriteBytes(folder / "gaps.csv", Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\n"
                                                "太郎くん,たろうくん,1990/5/22,\r\n"
                                                "\r\n"
                                                "\"花 子\",\"say \"\"hi\"\"\",1995/5/22,") +
                                        "\xff\\\r\n");
    const Outcome run = Run({"table", (folder / "gaps.csv").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "[[\"名前\",\"ヒント表示\",\"誕生日\",\"星座\"],\n"
              " [\"太郎くん\",\"たろうくん\",\"1990/5/22\",\" \"],\n"
              " [\"\",\"\",\"\",\"\"],\n"
              " [\"花 子\",\"say \\\"hi\\\"\",\"1995/5/22\",\"\xef\xbf\xbd\\\\\"],\n"
              " [\"\",\"\",\"\",\"\"],\n"
              " [\"\",\"\",\"\",\"\"]]\n");
}

TEST_F(LumivoDays, TableCompactsAndSaves) {
    const std::string table = TableFile("gaps.csv", {
                                                        "名前,ヒント表示,誕生日,星座",
                                                        "太郎くん,たろうくん,1990/5/22,",
                                                        "",
                                                        "\"花 子\",はなこ,1995/5/22,うお座",
                                                    });
    const std::string saved = (folder / "saved.csv").string();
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
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Outcome run = Run({"table", table, "--save", fifo.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string received(4096, '\0');
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(received,
              Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n,,,\r\n"));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(LumivoDays, TableSaveFailureIsAnErrorAndPrintsNothing) {
    const std::string table = TableFile("one.csv", {"名前,ヒント表示,誕生日,星座"});
    const std::string target = (folder / "no-such-folder" / "out.csv").string();
    const Outcome run = Run({"table", table, "--save", target});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lumivo-days: --save: ファイル " + target + " を作成できません\n");
}

}  // namespace
}  // namespace lumivo::testing
