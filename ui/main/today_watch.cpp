#include "ui/main/today_watch.h"

#include <QGuiApplication>
#include <algorithm>

#include "platform/time/clock.h"

namespace lumivo {

TodayWatch::TodayWatch(QObject* parent, std::chrono::milliseconds longestWait)
    : QObject(parent), longestWait_(longestWait), today_(LocalToday()) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TodayWatch::look);
    // A user back at the program after a suspend sees the new day at once.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    look();
                }
            });
    waitForNextLook();
}

void TodayWatch::look() {
    const CivilDate today = LocalToday();
    if (today != today_) {
        today_ = today;
        emit dayChanged();
    }
    waitForNextLook();
}

// The timer counts time awake, not the wall clock: a suspend or a clock set moves midnight, so
// it never waits longer than longestWait. One millisecond past midnight is already the new day.
void TodayWatch::waitForNextLook() {
    const std::chrono::milliseconds toMidnight(MillisecondsToNextDay() + 1);
    timer_.start(std::min(toMidnight, longestWait_));
}

}  // namespace lumivo
