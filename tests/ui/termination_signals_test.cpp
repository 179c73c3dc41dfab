#include "platform/desktop/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QTest>
#include <vector>

namespace lumivo {
namespace {

sighandler_t CurrentHandler(int number) {
    struct sigaction now {};
    ::sigaction(number, nullptr, &now);
    return now.sa_handler;
}

TEST(TerminationSignalsTest, EachSignalArrivesThroughTheEventLoop) {
    std::vector<int> received;
    {
        TerminationSignals watcher;
        QObject::connect(&watcher, &TerminationSignals::received,
                         [&](int number) { received.push_back(number); });
        for (int number : TerminationSignals::kCaught) {
            ::raise(number);
        }
        EXPECT_TRUE(received.empty());  // nothing runs inside the signal handler
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }));
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
    for (int number : TerminationSignals::kCaught) {
        EXPECT_EQ(CurrentHandler(number), SIG_DFL) << number;  // the earlier handling is back
    }
}

// Started under nohup, the program outlives the closed terminal as asked.
TEST(TerminationSignalsTest, ASignalIgnoredFromTheStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction earlier {};
    ::sigaction(SIGHUP, &ignore, &earlier);
    {
        TerminationSignals watcher;
        EXPECT_EQ(CurrentHandler(SIGHUP), SIG_IGN);
        EXPECT_NE(CurrentHandler(SIGTERM), SIG_DFL);
    }
    EXPECT_EQ(CurrentHandler(SIGHUP), SIG_IGN);
    ::sigaction(SIGHUP, &earlier, nullptr);
}

// A program that does not end when asked can still be ended by asking again.
TEST(TerminationSignalsTest, ASecondSignalOfTheSameKindEndsTheProgramAtOnce) {
    // The test program has threads of Qt's: the child starts afresh instead of being forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int number : TerminationSignals::kCaught) {
        EXPECT_EXIT(
            {
                TerminationSignals watcher;
                ::raise(number);
                ::raise(number);
                ::_exit(0);
            },
            ::testing::KilledBySignal(number), "")
            << number;
    }
}

}  // namespace
}  // namespace lumivo
