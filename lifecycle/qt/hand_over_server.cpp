#include "lifecycle/qt/hand_over_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <string>

#include "lifecycle/hand_over_message.h"
#include "lifecycle/single_instance.h"

namespace lumivo {

// One connection: its bytes are collected as they arrive until they make a message, are
// refused, end, or the time is up. It then closes and deletes itself.
class HandOverServer::Peer : public QObject {
  public:
    Peer(int fd, HandOverServer* server)
        : QObject(server), server_(server), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { readAvailable(); });
        QTimer::singleShot(server->peerTimeout_, this, [this] { end(); });
    }
    ~Peer() override { close(); }

  private:
    void readAvailable() {
        char buffer[4096];
        for (;;) {
            // Never more than one byte past the longest message: enough to refuse it.
            const std::size_t room = kLongestHandOver + 1 - received_.size();
            const ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, room), 0);
            if (got > 0) {
                received_.append(buffer, static_cast<std::size_t>(got));
                const HandOverReading reading = ReadHandOver(received_);
                if (reading.status != HandOverReading::Status::NeedMore) {
                    take(reading);
                    return;
                }
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && errno == EAGAIN) {
                return;  // the rest comes later
            }
            end();  // closed or failed before a whole message
            return;
        }
    }

    // A later start that stopped waiting has gone on as if nobody answered (and may have
    // opened the file itself): its request, still queued here, is stale.
    bool peerWaiting() const {
        pollfd entry{fd_, 0, 0};
        return ::poll(&entry, 1, 0) == 0;  // no hang-up, no error
    }

    void take(const HandOverReading& reading) {
        if (reading.status == HandOverReading::Status::Complete && peerWaiting()) {
            // The request is passed on before the answer, so that whatever the running window
            // does at once (coming to the front) happens before the later start goes on.
            const QByteArray token = QByteArray::fromStdString(reading.message.activationToken);
            if (reading.message.kind == HandOverMessage::Kind::OpenFile) {
                emit server_->fileHandedOver(QByteArray::fromStdString(reading.message.path),
                                             token);
            } else {
                emit server_->activationRequested(token);
            }
            const char ack = kHandOverAck;
            [[maybe_unused]] const ssize_t sent =
                ::send(fd_, &ack, 1, MSG_NOSIGNAL | MSG_DONTWAIT);  // a peer gone is no error
        }
        end();
    }

    void end() {
        if (close()) {
            server_->peerEnded();
            deleteLater();
        }
    }

    bool close() {
        if (fd_ < 0) {
            return false;
        }
        notifier_.setEnabled(false);
        ::close(fd_);
        fd_ = -1;
        return true;
    }

    HandOverServer* server_;
    int fd_;
    QSocketNotifier notifier_;
    std::string received_;
};

HandOverServer::HandOverServer(const SingleInstance& instance, QObject* parent,
                               std::chrono::milliseconds peerTimeout)
    : QObject(parent), listening_(instance.listeningSocket()), peerTimeout_(peerTimeout) {
    if (listening_ >= 0) {
        listener_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
        connect(listener_, &QSocketNotifier::activated, this, [this] { acceptPeers(); });
    }
}

HandOverServer::~HandOverServer() = default;

void HandOverServer::acceptPeers() {
    for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // none left waiting
        }
        if (peers_ >= kMostPeers || !PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        ++peers_;
        new Peer(fd, this);
    }
}

void HandOverServer::peerEnded() {
    --peers_;
}

}  // namespace lumivo
