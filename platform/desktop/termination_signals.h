#pragma once

#include <signal.h>

#include <QObject>
#include <array>

class QSocketNotifier;

namespace lumivo {

// Turns SIGTERM, SIGHUP and SIGINT (a log-out, a closed terminal, kill, Ctrl+C) into the Qt
// signal received(), delivered by the event loop, so that the program can keep what is unsaved
// before it ends. The signal handler itself only writes the signal's number into a pipe, which
// a socket notifier of the event loop reads.
//
// Each signal is caught once: a second one of the same kind ends the program at once, as it
// would without the watcher, so that a program that does not end when asked can still be ended.
// A signal that is ignored when the watcher is made (nohup) stays ignored. One watcher at a time;
// destroying it puts the earlier handling back.
class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    static constexpr std::array<int, 3> kCaught = {SIGTERM, SIGHUP, SIGINT};

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  signals:
    void received(int signalNumber);

  private:
    void readPipe();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, kCaught.size()> earlier_{};
};

}  // namespace lumivo
