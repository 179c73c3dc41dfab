#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "platform/time/civil_date.h"

namespace lumivo {

// Tells when the computer's date, as the clock reads it, has changed: at the coming local
// midnight, and after a resume or a clock set, which it notices at its next look (at the
// latest longestWait after the last one) or when the program becomes active again.
class TodayWatch : public QObject {
    Q_OBJECT

  public:
    explicit TodayWatch(QObject* parent = nullptr,
                        std::chrono::milliseconds longestWait = std::chrono::minutes(1));

  signals:
    void dayChanged();

  private:
    void look();
    void waitForNextLook();

    QTimer timer_;
    std::chrono::milliseconds longestWait_;
    CivilDate today_;
};

}  // namespace lumivo
