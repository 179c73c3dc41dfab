#include "lifecycle/qt/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <vector>

namespace lumivo {
namespace {

// A patience no test outlasts: only workKept lets a later signal end the program.
constexpr std::chrono::hours kEndless{24};

sighandler_t CurrentHandler(int number) {
    struct sigaction now {};
    ::sigaction(number, nullptr, &now);
    return now.sa_handler;
}

TEST(TerminationSignalsTest, EachSignalArrivesThroughTheEventLoop) {
    std::vector<int> received;
    {
        TerminationSignals watcher(nullptr, kEndless);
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

// Raises every caught signal `times` times, back to back.
void RaiseBurst(int times) {
    for (int i = 0; i < times; ++i) {
        for (int number : TerminationSignals::kCaught) {
            ::raise(number);
        }
    }
}

// The program keeps its work after the first signal: a log-out's TERM and HUP, or a user's
// kill repeated a hundred times, must not end it before that is done. Once it is, a signal ends
// the program at once.
TEST(TerminationSignalsTest, LaterSignalsEndTheProgramOnlyOnceTheWorkIsKept) {
    // The test program has threads of Qt's: the child starts afresh instead of being forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationSignals watcher(nullptr, kEndless);
            RaiseBurst(100);
            ::_exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    for (int number : TerminationSignals::kCaught) {
        EXPECT_EXIT(
            {
                TerminationSignals watcher(nullptr, kEndless);
                RaiseBurst(2);
                watcher.workKept();
                ::raise(number);
                ::_exit(7);
            },
            ::testing::KilledBySignal(number), "")
            << number;
    }
}

// A program that does not end when asked (stuck, or its work cannot be kept) can still be ended
// by asking again after a while.
TEST(TerminationSignalsTest, ASignalAfterThePatienceEndsTheProgramAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int number : TerminationSignals::kCaught) {
        EXPECT_EXIT(
            {
                TerminationSignals watcher(nullptr, std::chrono::milliseconds(50));
                ::raise(SIGTERM);
                ::usleep(100000);
                ::raise(number);
                ::_exit(7);
            },
            ::testing::KilledBySignal(number), "")
            << number;
    }
}

// The user, asked instead, went on: the next signal is a first request again.
TEST(TerminationSignalsTest, ARearmedWatcherTakesTheNextSignalAsAFirstOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationSignals watcher(nullptr, std::chrono::milliseconds(50));
            ::raise(SIGTERM);
            watcher.workKept();
            watcher.rearm();
            ::usleep(100000);
            ::raise(SIGTERM);
            ::_exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace lumivo
