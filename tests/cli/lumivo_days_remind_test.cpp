// lumivo-days remind: what it sends, on a private session bus with a stand-in notification
// service, and what it records in the state folder.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/lumivo_days_fixture.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// Runs remind inside a private session bus, with XDG_STATE_HOME set to a folder of the test, so
// that the records of sent reminders can be inspected and carry over from one run to the next
// within a test.
class LumivoDaysRemind : public LumivoDays {
  protected:
    // 太郎くん's 10,000th day lies 7 days after 2004/11/12, right at the edge of the default --ahead
    // 7, while 花子's birthday falls on 2004/11/12 itself.
    void SetUp() override {
        // 太郎くん is on his 10,000th day on 2004/11/19; 花子 turns 30 on 2004/11/12.
        table_ = TableFile("persons.csv", {
                                              "名前,ヒント表示,誕生日,星座",
                                              "太郎くん,たろう,1977/7/5,",
                                              "花子,はなこ,1974/11/12,",
                                          });
    }

    // The bus with the stand-in service (its options given), then lumivo-days with the state
    // folder of the test.
    std::vector<std::string> WithService(const std::vector<std::string>& options = {}) const {
        // The order matters: the bus runner, the recording service with its record file, the
        // service's options, then after "--" an env that sets XDG_STATE_HOME before the program
        // runs.
        std::vector<std::string> wrapper = {LUMIVO_DBUS_RUN_SESSION,
                                            "--config-file=" LUMIVO_SOURCE_DIR
                                            "/tests/cli/session-bus.conf",
                                            "--",
                                            LUMIVO_PYTHON,
                                            LUMIVO_SOURCE_DIR "/tests/cli/notification_service.py",
                                            record()};
        wrapper.insert(wrapper.end(), options.begin(), options.end());
        wrapper.insert(wrapper.end(), {"--", "env", "XDG_STATE_HOME=" + state().string()});
        return wrapper;
    }

    // A bus where no one offers notifications.
    std::vector<std::string> WithoutService() const {
        // Same bus and state folder as WithService, but nothing answers for notifications; both
        // the dry runs and the failing case use it.
        return {LUMIVO_DBUS_RUN_SESSION,
                "--config-file=" LUMIVO_SOURCE_DIR "/tests/cli/session-bus.conf", "--", "env",
                "XDG_STATE_HOME=" + state().string()};
    }

    // more replaces the default options as a whole, so a caller passing its own list must repeat
    // --ahead if it wants that option.
    Outcome Remind(const std::string& on, const std::vector<std::string>& wrapper,
                   std::vector<std::string> more = {"--ahead", "7"}) const {
        std::vector<std::string> args = {"remind", table_, "--on", on};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args, wrapper);
    }

    std::string record() const { return (folder / "calls.jsonl").string(); }
    fs::path state() const { return folder / "state"; }

    // Each line of the record file is one notification call.
    std::vector<std::string> Calls() const { return LinesOf(ReadBytes(record())); }

    // The record files kept in the state folder.
    std::vector<fs::path> Records() const {
        std::vector<fs::path> found;
        // With an error code, a missing state/lumivo folder yields an empty list instead of
        // throwing, which is what the tests that record nothing expect.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(state() / "lumivo", ec)) {
            // Only files ending in .sent count as records.
            if (entry.path().extension() == ".sent") {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    std::string table_;
};

TEST_F(LumivoDaysRemind, SendsTodaysLinesFirstOnceAndRecordsThemPrivately) {
    const Outcome first = Remind("2004/11/12", WithService());
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out,
              "今日は 花子 の 30才の誕生日 です。\n"
              "あと7日: 11月19日(金) 太郎くん 10,000日め\n");
    // remind adds a desktop-entry hint that events --notify does not send; both lines go in one
    // call.
    EXPECT_EQ(ReadBytes(record()),
              "{\"app_name\": \"ルミボ\", \"replaces_id\": 0, \"app_icon\": \"lumivo\", "
              "\"summary\": \"ルミボ\", \"body\": \"今日は 花子 の 30才の誕生日 です。\\n"
              "あと7日: 11月19日(金) 太郎くん 10,000日め\", \"actions\": [], \"timeout\": -1, "
              "\"hints\": {\"desktop-entry\": \"io.github.lumivo.Lumivo\"}}\n");
    const std::vector<fs::path> records = Records();
    ASSERT_EQ(records.size(), 1u);
    // The record must be readable and writable by its owner alone (mode 0600).
    struct stat info {};
    ASSERT_EQ(::stat(records[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second run on the day (a log-in after the timer) sends nothing.
    const Outcome again = Remind("2004/11/12", WithService());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "");
    // The count stays at one because the first run recorded the day's lines as sent.
    EXPECT_EQ(Calls().size(), 1u);

    // Off on the day itself: the next run tells it was missed, once.
    const Outcome after = Remind("2004/11/21", WithService());
    // On 11/12 the 11/19 line went out only as advance notice, so on 11/21 it is told as missed,
    // two days back; 花子's birthday, sent on its own day, is not told again.
    EXPECT_EQ(after.out, "11月19日(金)（2日前）: 太郎くん の 10,000日め でした。\n");
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_NE(
        Calls()[1].find("\"body\": \"11月19日(金)（2日前）: 太郎くん の 10,000日め でした。\""),
        std::string::npos)
        << Calls()[1];
}

TEST_F(LumivoDaysRemind, ADryRunPrintsWhatWouldBeSentAndRecordsNothing) {
    // With no service on the bus a dry run still succeeds, since it sends nothing.
    const Outcome text = Remind("2004/11/12", WithoutService(), {"--ahead", "7", "--dry-run"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "今日は 花子 の 30才の誕生日 です。\n"
              "あと7日: 11月19日(金) 太郎くん 10,000日め\n");
    // --ahead=7 is the joined form of the same option. dayNumber 10959 is 花子's count on her 30th
    // birthday: 30 years of 365 days plus the 8 leap days from 1976 to 2004, plus 1 for the
    // birthday itself.
    const Outcome json =
        Remind("2004/11/12", WithoutService(), {"--ahead=7", "--dry-run", "--format", "json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "[{\"date\": \"2004-11-12\", \"name\": \"花子\", \"kind\": \"birthday\", "
              "\"dayNumber\": 10959, \"age\": 30, \"daysAway\": 0, \"missed\": false, "
              "\"text\": \"今日は 花子 の 30才の誕生日 です。\"},\n"
              " {\"date\": \"2004-11-19\", \"name\": \"太郎くん\", \"kind\": \"hundredth\", "
              "\"dayNumber\": 10000, \"age\": 27, \"daysAway\": 7, \"missed\": false, "
              "\"text\": \"あと7日: 11月19日(金) 太郎くん 10,000日め\"}]\n");
    EXPECT_TRUE(Records().empty());

    // The real run afterwards still sends, because the dry runs left no record.
    const Outcome sent = Remind("2004/11/12", WithService());
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(Calls().size(), 1u);
}

// A failed run records nothing: the reminders come at the next run that works.
TEST_F(LumivoDaysRemind, ATableOrServiceThatFailsIsAnErrorAndRecordsNothing) {
    // The good table is kept aside and put back before the service case.
    const std::string table = table_;
    table_ = (folder / "missing.csv").string();
    const Outcome missing = Remind("2004/11/12", WithService());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("lumivo-days: ファイル " + table_ + " は開けません"),
              std::string::npos)
        << missing.err;

    // A folder given in place of the table cannot be read as a table; only the program's prefix is
    // checked in the message.
    fs::create_directory(folder / "folder.csv");
    table_ = (folder / "folder.csv").string();
    const Outcome unreadable = Remind("2004/11/12", WithService());
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.err.find("lumivo-days: "), std::string::npos) << unreadable.err;

    table_ = table;
    const Outcome noService = Remind("2004/11/12", WithoutService());
    EXPECT_EQ(noService.status, 1);
    EXPECT_NE(noService.err.find("lumivo-days: remind: no desktop notification service answers"),
              std::string::npos)
        << noService.err;
    // The message says that nothing was recorded, and indeed no record file exists and the record
    // of calls is empty.
    EXPECT_NE(noService.err.find("nothing was recorded"), std::string::npos) << noService.err;
    EXPECT_EQ(noService.out, "");
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(ReadBytes(record()), "");

    // The day after the failed run: 太郎くん is now 6 days away, and 花子's birthday, never sent, is
    // told as yesterday's.
    const Outcome next = Remind("2004/11/13", WithService());
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out,
              "あと6日: 11月19日(金) 太郎くん 10,000日め\n"
              "11月12日(金)（昨日）: 花子 の 30才の誕生日 でした。\n");
}

TEST_F(LumivoDaysRemind, AServiceWithActionsOffersToOpenTheTable) {
    const Outcome closed = Remind("2004/11/12", WithService({"--actions"}));
    EXPECT_EQ(closed.status, 0) << closed.err;
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("\"actions\": [\"default\", \"開く\"]"), std::string::npos)
        << Calls()[0];
}

TEST_F(LumivoDaysRemind, TheDefaultActionOpensTheProgramOnTheTable) {
    // The program beside lumivo-days is a stand-in that writes down its arguments.
    fs::create_directory(folder / "bin");
    fs::copy_file(Program(), folder / "bin" / "lumivo-days");
    const fs::path opened = folder / "opened";
    // The script writes to a .part file and then renames it, so the final file appears only with
    // its whole content and the wait below never reads half of it.
    WriteBytes(folder / "bin" / "lumivo", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " +
                                              ShellQuoted(opened.string() + ".part") + "\nmv " +
                                              ShellQuoted(opened.string() + ".part") + " " +
                                              ShellQuoted(opened.string()) + "\n");
    // owner_all replaces the mode with 0700 so that the script can be run.
    fs::permissions(folder / "bin" / "lumivo", fs::perms::owner_all);
    program = (folder / "bin" / "lumivo-days").string();

    const Outcome invoked = Remind("2004/11/12", WithService({"--actions", "--invoke"}));
    EXPECT_EQ(invoked.status, 0) << invoked.err;
    // The program runs on in a session of its own: wait for what it writes.
    for (int i = 0; i < 200 && !fs::exists(opened); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The program got the table path as its only argument.
    EXPECT_EQ(ReadBytes(opened), table_ + "\n");
}

}  // namespace
}  // namespace lumivo::testing
