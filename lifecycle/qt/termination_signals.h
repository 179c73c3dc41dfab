#pragma once

#include <signal.h>

#include <QObject>
#include <array>
#include <chrono>

class QSocketNotifier;

namespace lumivo {

// Turns SIGTERM, SIGHUP and SIGINT (a log-out, a closed terminal, kill, Ctrl+C) into the Qt
// signal received(), delivered by the event loop, so that the program can keep what is unsaved
// before it ends. The signal handler itself only writes the signal's number into a pipe, which
// a socket notifier of the event loop reads.
//
// The first signal asks the program to end. Later ones, of any of the three kinds, end it at
// once, as they would without the watcher, but only once the receiver has said that what is
// unsaved is kept (workKept), or once `patience` has passed since the first: a burst of signals
// (kill twice, a log-out's TERM and HUP) never ends the program in the middle of keeping its
// work, and a program that does not end when asked can still be ended by asking again. A signal
// that is ignored when the watcher is made (nohup) stays ignored. One watcher at a time;
// destroying it puts the earlier handling back.
class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    static constexpr std::array<int, 3> kCaught = {SIGTERM, SIGHUP, SIGINT};
    // Far longer than keeping a table and a text takes, short enough for a user who asks again.
    static constexpr std::chrono::milliseconds kPatience{3000};

    explicit TerminationSignals(QObject* parent = nullptr,
                                std::chrono::milliseconds patience = kPatience);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // What the first signal asked to keep is kept: from now on a caught signal ends the program
    // at once.
    void workKept();
    // The end the first signal asked for did not come (the user, asked instead, went on): the
    // next signal asks again, as the first did.
    void rearm();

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
