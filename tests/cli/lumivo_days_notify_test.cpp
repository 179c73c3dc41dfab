// lumivo-days events --notify on a private session bus with a stand-in notification service.

#include <string>
#include <vector>

#include "tests/cli/lumivo_days_fixture.h"

namespace lumivo::testing {
namespace {

class LumivoDaysNotify : public LumivoDays {
  protected:
    // Both persons have an anniversary on 2004/10/18. 太郎 is on day 5,115: 14 years of 365 days
    // plus the leap days of 1992, 1996, 2000 and 2004 give 5,114, and the birthday itself counts
    // as day 1. ゆい's name holds <, > and &, so escaping of the body can be seen.
    void SetUp() override {
        // On the clock's day, 2004/10/18, 太郎 turns 14 and ゆい is on her 100th day.
        table_ = TableFile("persons.csv", {
                                              "名前,ヒント表示,誕生日,星座",
                                              "太郎,たろう,1990/10/18,",
                                              "<ゆい&>,ゆい,2004/7/11,",
                                          });
    }

    // Only the private bus: anything run under it finds no notification service unless one is
    // placed after the "--".
    std::vector<std::string> Bus() const {
        return {LUMIVO_DBUS_RUN_SESSION,
                "--config-file=" LUMIVO_SOURCE_DIR "/tests/cli/session-bus.conf", "--"};
    }

    // The bus with the stand-in service, which records the calls and then runs lumivo-days.
    std::vector<std::string> BusWithService(bool markup) const {
        std::vector<std::string> wrapper = Bus();
        wrapper.insert(
            wrapper.end(),
            {LUMIVO_PYTHON, LUMIVO_SOURCE_DIR "/tests/cli/notification_service.py", record()});
        if (markup) {
            wrapper.push_back("--markup");
        }
        wrapper.push_back("--");
        return wrapper;
    }

    std::string record() const { return (folder / "calls.jsonl").string(); }

    std::string table_;
};

TEST_F(LumivoDaysNotify, TodaysAnniversariesGoOutAsOneNotification) {
    // --days 1 keeps only the clock's day, so both anniversaries go into one call and nothing is
    // printed.
    const Outcome run = Run({"events", table_, "--days", "1", "--notify"}, BusWithService(false));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("lumivo-days:"), std::string::npos) << run.err;
    // A service without markup gets <ゆい&> as it is; the two lines are joined by a newline, written
    // as \n in the record.
    EXPECT_EQ(ReadBytes(record()),
              "{\"app_name\": \"ルミボ\", \"replaces_id\": 0, \"app_icon\": \"lumivo\", "
              "\"summary\": \"ルミボ\", \"body\": \"2004/10/18(月) 太郎 5,115日め 14才誕生日\\n"
              "2004/10/18(月) <ゆい&> 100日め\", \"actions\": [], \"timeout\": -1}\n");
}

TEST_F(LumivoDaysNotify, AServiceThatReadsMarkupGetsTheBodyEscaped) {
    const Outcome run = Run({"events", table_, "--days", "1", "--notify"}, BusWithService(true));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> calls = LinesOf(ReadBytes(record()));
    ASSERT_EQ(calls.size(), 1u);
    // Only the second line is checked: <, & and > become &lt;, &amp; and &gt; for a service that
    // reads markup.
    EXPECT_NE(calls[0].find("\\n2004/10/18(月) &lt;ゆい&amp;&gt; 100日め\""), std::string::npos)
        << calls[0];
}

TEST_F(LumivoDaysNotify, ADayWithoutAnniversariesSendsNothing) {
    // 2004/10/19 is neither a birthday nor a hundredth day for either person, so the service is
    // never called.
    const Outcome run = Run({"events", table_, "--on", "2004/10/19", "--days", "1", "--notify"},
                            BusWithService(false));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(record()), "");
}

TEST_F(LumivoDaysNotify, ATableWithoutPersonsSendsNothing) {
    const std::string header = TableFile("header.csv", {"名前,ヒント表示,誕生日,星座"});
    const Outcome run = Run({"events", header, "--days", "1", "--notify"}, BusWithService(false));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The bus may add notices of its own.
    EXPECT_NE(run.err.find("lumivo-days: " + header +
                           ": the table holds no persons; nothing is listed\n"),
              std::string::npos)
        << run.err;
    // A header-only table is only reported on standard error, with status 0, and no call is made.
    EXPECT_EQ(ReadBytes(record()), "");
}

TEST_F(LumivoDaysNotify, NoServiceOrNoBusIsAnError) {
    const Outcome noService = Run({"events", table_, "--days", "1", "--notify"}, Bus());
    EXPECT_EQ(noService.status, 1);
    EXPECT_NE(noService.err.find("lumivo-days: --notify: no desktop notification service answers"),
              std::string::npos)
        << noService.err;

    // With DBUS_SESSION_BUS_ADDRESS unset and the runtime folder pointing at a folder that does
    // not exist, neither way of finding a session bus works.
    const std::string nowhere = (folder / "no-runtime").string();
    const Outcome noBus =
        Run({"events", table_, "--days", "1", "--notify"},
            {"env", "-u", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + nowhere});
    EXPECT_EQ(noBus.status, 1);
    // rfind at position 0 checks that the message begins the error output.
    EXPECT_EQ(noBus.err.rfind("lumivo-days: --notify: no session bus", 0), 0u) << noBus.err;
}

}  // namespace
}  // namespace lumivo::testing
