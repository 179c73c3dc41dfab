#pragma once

#include <QByteArray>
#include <QObject>
#include <chrono>

class QSocketNotifier;

namespace lumivo {

class SingleInstance;

// The running instance's end of the channel to later starts (hand_over_client.h). It takes one
// message per connection, from processes of its own user only, and answers a message it takes
// with an acknowledgement; anything else (ill-formed, too long, another kind, cut short, or sent
// by a start that has stopped waiting) is dropped without an answer. Reads never block: each
// connection is read as its bytes arrive, holds at most one message and is dropped when its message
// is not complete within kPeerTimeout (unless told otherwise); at most kMostPeers connections are
// served at once, more are closed at once.
class HandOverServer : public QObject {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kPeerTimeout{1000};
    static constexpr int kMostPeers = 8;

    // Serves the listening socket of instance while it holds the lock; otherwise does nothing.
    explicit HandOverServer(const SingleInstance& instance, QObject* parent = nullptr,
                            std::chrono::milliseconds peerTimeout = kPeerTimeout);
    ~HandOverServer() override;

  signals:
    // A later start named this table file: an absolute path, bytes as the system names them.
    // activationToken: the token the later start was given (printable ASCII), or empty.
    void fileHandedOver(const QByteArray& path, const QByteArray& activationToken);
    // A later start without a file asks the running window to come to the front.
    void activationRequested(const QByteArray& activationToken);

  private:
    class Peer;
    void acceptPeers();
    void peerEnded();

    int listening_;
    std::chrono::milliseconds peerTimeout_;
    QSocketNotifier* listener_ = nullptr;
    int peers_ = 0;
};

}  // namespace lumivo
