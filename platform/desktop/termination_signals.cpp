#include "platform/desktop/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <vector>

namespace lumivo {
namespace {

// The write end of the watcher's pipe, for the handler; -1 while no watcher exists.
volatile std::sig_atomic_t gWriteEnd = -1;

// Only async-signal-safe work: one write() into a non-blocking pipe. A full pipe already holds
// a signal the event loop has yet to read, so a lost byte loses nothing.
extern "C" void OnTerminationSignal(int number) {
    const int savedErrno = errno;
    const int fd = gWriteEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;  // the signals keep their default action: the program ends as before
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    gWriteEnd = writeEnd_;
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readPipe(); });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        // A signal ignored from the start stays ignored: nohup, or a shell's background job,
        // asked for the program to outlive it.
        ::sigaction(kCaught[i], nullptr, &earlier_[i]);
        if (earlier_[i].sa_handler != SIG_IGN) {
            ::sigaction(kCaught[i], &action, nullptr);
        }
    }
}

TerminationSignals::~TerminationSignals() {
    if (readEnd_ < 0) {
        return;
    }
    delete notifier_;  // before its descriptor closes
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        ::sigaction(kCaught[i], &earlier_[i], nullptr);
    }
    gWriteEnd = -1;
    ::close(writeEnd_);
    ::close(readEnd_);
}

// Everything waiting is read before anything is reported: a receiver may run a nested event
// loop (a message box) in which the notifier fires again.
void TerminationSignals::readPipe() {
    std::vector<int> numbers;
    unsigned char bytes[16];
    ssize_t n;
    while ((n = ::read(readEnd_, bytes, sizeof bytes)) > 0) {
        numbers.insert(numbers.end(), bytes, bytes + n);
    }
    for (int number : numbers) {
        emit received(number);
    }
}

}  // namespace lumivo
