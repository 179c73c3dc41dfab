#include "lifecycle/qt/termination_signals.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <vector>

namespace lumivo {
namespace {

// What the handler knows of the one watcher; only lock-free atomics, which it may touch.
// The write end of the watcher's pipe; -1 while no watcher exists.
volatile std::sig_atomic_t gWriteEnd = -1;
// The monotonic time of the first signal in milliseconds; -1 before it.
std::atomic<std::int64_t> gFirstAt{-1};
std::atomic<std::int64_t> gPatience{0};
std::atomic<bool> gWorkKept{false};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::int64_t MonotonicMilliseconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The signal's default action, taken as soon as the handler returns: the signal stays blocked
// while its handler runs, so the raised one waits until then.
void EndAtOnce(int number) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    ::raise(number);
}

// Only async-signal-safe work: the clock, the atomics and one write() into a non-blocking
// pipe. A full pipe already holds a signal the event loop has yet to read, so a lost byte loses
// nothing.
extern "C" void OnTerminationSignal(int number) {
    const int savedErrno = errno;
    const std::int64_t now = MonotonicMilliseconds();
    std::int64_t first = -1;
    const bool isFirst = gFirstAt.compare_exchange_strong(first, now);
    if (!isFirst && (gWorkKept.load() || now - first >= gPatience.load())) {
        EndAtOnce(number);
    } else if (const int fd = gWriteEnd; fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent, std::chrono::milliseconds patience)
    : QObject(parent) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;  // the signals keep their default action: the program ends as before
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    gFirstAt = -1;
    gPatience = patience.count();
    gWorkKept = false;
    gWriteEnd = writeEnd_;
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readPipe(); });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    // One handler at a time: a signal of another kind waits until the running one returns.
    sigemptyset(&action.sa_mask);
    for (int number : kCaught) {
        sigaddset(&action.sa_mask, number);
    }
    action.sa_flags = SA_RESTART;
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

void TerminationSignals::workKept() {
    gWorkKept = true;
}

void TerminationSignals::rearm() {
    gWorkKept = false;
    gFirstAt = -1;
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
