#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "lifecycle/hand_over_client.h"
#include "lifecycle/hand_over_message.h"
#include "lifecycle/qt/hand_over_server.h"
#include "lifecycle/single_instance.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kLongWaitMs = 20000;  // a bound for what must happen, not a measure of speed

// What the running side passed on: the files, and the token of every request in turn.
struct Received {
    explicit Received(HandOverServer& server) {
        QObject::connect(&server, &HandOverServer::fileHandedOver, &server,
                         [this](const QByteArray& path, const QByteArray& token) {
                             files.push_back(path.toStdString());
                             tokens.push_back(token.toStdString());
                         });
        QObject::connect(&server, &HandOverServer::activationRequested, &server,
                         [this](const QByteArray& token) {
                             ++activations;
                             tokens.push_back(token.toStdString());
                         });
    }
    std::vector<std::string> files;
    std::vector<std::string> tokens;
    int activations = 0;
};

// Runs work on another thread, as a second process would, while this thread runs the event
// loop of the running side.
template <typename Work>
auto WhileServing(Work work) {
    auto result = std::async(std::launch::async, work);
    const bool done = QTest::qWaitFor(
        [&] { return result.wait_for(0s) == std::future_status::ready; }, kLongWaitMs);
    EXPECT_TRUE(done) << "the other side never finished";
    return result.get();
}

// A connection made by hand, to send what no second start of the program would.
class RawPeer {
  public:
    explicit RawPeer(const InstanceAddress& address)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        EXPECT_EQ(
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address.address), address.length), 0);
    }
    ~RawPeer() { ::close(fd_); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // Sends what the socket takes; the running side may close it before all is sent.
    void send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t now =
                ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (now <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(now);
        }
    }
    void endSending() { ::shutdown(fd_, SHUT_WR); }

    // The running side's last word, once it has closed the connection or answered: "K" for a
    // message taken, "" for one dropped.
    bool answered() const {
        pollfd entry{fd_, POLLIN, 0};
        return ::poll(&entry, 1, 0) > 0;
    }
    std::string answer() {
        char byte = 0;
        const ssize_t got = ::recv(fd_, &byte, 1, MSG_DONTWAIT);
        return got == 1 ? std::string(1, byte) : std::string();
    }

  private:
    int fd_;
};

std::string Header(char kind, std::size_t length) {
    return std::string("LMV1") + kind + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF);
}

class HandOverTest : public ::testing::Test {
  protected:
    TempFolder runtime_;
    SingleInstance first_{"lumivo", runtime_.path()};
    SingleInstance second_{"lumivo", runtime_.path()};
};

TEST_F(HandOverTest, ASecondStartHandsItsFileToTheFirstAndAsksForTheWindowWithoutOne) {
    ASSERT_TRUE(second_.alreadyRunning());
    HandOverServer server(first_);
    const Received received(server);

    // A relative name is taken from the second start's working folder; only the first counts.
    EXPECT_TRUE(WhileServing([&] {
        return HandStartOver(second_, {"table.csv", "other.csv"}, "");
    }));
    // Any bytes the system allows, up to the longest path.
    const std::string odd = "/tmp/\x83\x65\x81\x5B\x83\x75\x83\x8B \xFF\n.CSV";
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {odd}, ""); }));
    const std::string longest = "/" + std::string(kLongestHandOverPath - 1, 'x');
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {longest}, ""); }));
    EXPECT_EQ(received.files, (std::vector<std::string>{(fs::current_path() / "table.csv").string(),
                                                        odd, longest}));
    EXPECT_EQ(received.activations, 0);

    // Without a file the running window is asked to come to the front (and to say there that
    // the program runs): the second start has nothing left to do either.
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {}, ""); }));
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {"", "table.csv"}, ""); }));
    EXPECT_EQ(received.activations, 2);
    EXPECT_EQ(received.files.size(), 3u);
    EXPECT_EQ(received.tokens, std::vector<std::string>(5, ""));
}

// The desktop's token travels with either request; one no desktop would give is left behind,
// the request itself still goes.
TEST_F(HandOverTest, TheSecondStartsActivationTokenTravelsWithItsRequest) {
    HandOverServer server(first_);
    Received received(server);
    const std::string token = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {"/tmp/t.csv"}, token); }));
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {}, token); }));
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {}, "bad\ntoken"); }));
    EXPECT_TRUE(WhileServing(
        [&] { return HandStartOver(second_, {"/tmp/t.csv"}, std::string(256, 'x')); }));
    EXPECT_EQ(received.tokens, (std::vector<std::string>{token, token, "", ""}));
    EXPECT_EQ(received.activations, 2);
}

// A running instance of an earlier version refuses a message with a token: it is asked again
// without one, and takes the file.
TEST_F(HandOverTest, AnEarlierRunningInstanceIsAskedAgainWithoutTheToken) {
    const int listening = first_.listeningSocket();
    auto earlier = std::async(std::launch::async, [listening] {
        std::vector<std::string> received;
        while (received.size() < 2) {
            pollfd entry{listening, POLLIN, 0};
            if (::poll(&entry, 1, kLongWaitMs) != 1) {
                break;
            }
            const int peer = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            char buffer[4096];
            const ssize_t got = ::recv(peer, buffer, sizeof buffer, 0);
            received.emplace_back(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
            if (received.back().starts_with("LMV1")) {
                [[maybe_unused]] const ssize_t sent = ::send(peer, &kHandOverAck, 1, MSG_NOSIGNAL);
            }
            ::close(peer);
        }
        return received;
    });
    EXPECT_TRUE(HandStartOver(second_, {"/tmp/t.csv"}, "token"));
    const std::vector<std::string> received = earlier.get();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0],
              EncodeHandOver({HandOverMessage::Kind::OpenFile, "/tmp/t.csv", "token"}));
    EXPECT_EQ(received[1], EncodeHandOver({HandOverMessage::Kind::OpenFile, "/tmp/t.csv", {}}));
}

// A running instance that does not answer (still starting, stopped) leaves the second start to
// go on as before, and the request it left queued is not carried out later as well (the file
// would be opened twice). A path longer than any the system can open is not sent at all.
TEST_F(HandOverTest, AnUnansweredRequestLetsTheSecondStartGoOnAndIsNotTakenLater) {
    EXPECT_FALSE(HandStartOver(second_, {"/tmp/stale.csv"}, ""));

    HandOverServer server(first_);
    const Received received(server);
    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {"/tmp/table.csv"}, ""); }));
    const std::string tooLong = "/" + std::string(kLongestHandOverPath, 'x');
    EXPECT_FALSE(WhileServing([&] { return HandStartOver(second_, {tooLong}, ""); }));
    EXPECT_EQ(received.files, std::vector<std::string>{"/tmp/table.csv"});
}

// Each connection gets one message; anything else is dropped without an answer and without a
// word to the window, and the channel goes on serving.
TEST_F(HandOverTest, IllFormedTooLongAndCutShortMessagesAreDroppedUnanswered) {
    HandOverServer server(first_);
    const Received received(server);
    const std::string path = "/tmp/table.csv";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "GET / HTTP/1.0\r\n\r\n"},
        {"another kind", Header('Q', path.size()) + path},
        {"a relative path", Header('F', 9) + "table.csv"},
        {"a length beyond the longest path", Header('F', kLongestHandOverPath + 1)},
        {"more than the length said", Header('F', path.size()) + path + "/more"},
        {"a flood", Header('F', kLongestHandOverPath) + "/" + std::string(1 << 20, 'x')},
        {"cut short", Header('F', path.size()) + path.substr(0, 5)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        RawPeer peer(first_.address());
        peer.send(bytes);
        peer.endSending();
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.answered(); }, kLongWaitMs));
        EXPECT_EQ(peer.answer(), "");
    }
    EXPECT_TRUE(received.files.empty());
    EXPECT_EQ(received.activations, 0);

    EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {path}, ""); }));
    EXPECT_EQ(received.files, std::vector<std::string>{path});
}

// A peer that connects and says nothing neither holds up the event loop (another start is served
// meanwhile, one that sends its message in pieces too) nor keeps its connection.
TEST_F(HandOverTest, ASilentPeerHoldsUpNothingAndIsDroppedInTime) {
    {
        HandOverServer patient(first_, nullptr, std::chrono::milliseconds(kLongWaitMs));
        const Received received(patient);
        RawPeer silent(first_.address());
        RawPeer slow(first_.address());
        const std::string message = EncodeHandOver({HandOverMessage::Kind::OpenFile, "/t.csv", {}});
        slow.send(message.substr(0, 6));
        QTest::qWait(50);
        slow.send(message.substr(6));
        ASSERT_TRUE(QTest::qWaitFor([&] { return slow.answered(); }, kLongWaitMs));
        EXPECT_EQ(slow.answer(), std::string(1, kHandOverAck));
        EXPECT_TRUE(WhileServing([&] { return HandStartOver(second_, {"/u.csv"}, ""); }));
        EXPECT_EQ(received.files, (std::vector<std::string>{"/t.csv", "/u.csv"}));
        EXPECT_FALSE(silent.answered());
    }
    HandOverServer server(first_, nullptr, 50ms);
    RawPeer silent(first_.address());
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.answered(); }, kLongWaitMs));
    EXPECT_EQ(silent.answer(), "");  // closed without an answer
}

// The channel is private: another user's process neither counts as the running instance nor
// gets a request, and the running instance takes none from it.
TEST_F(HandOverTest, AnotherUsersProcessesTakeNoPart) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a second user: runs as root";
    }
    HandOverServer server(first_);
    const Received received(server);
    const InstanceAddress address = first_.address();
    const fs::path folder = runtime_.path();
    const bool apart = WhileServing([&] {
        return AsUnprivilegedUser(folder, [&] {
            // The name is held by root: for this user nothing runs, and nothing is sent there.
            const bool seesNone = !SingleInstance("lumivo", folder).alreadyRunning();
            const bool sendsNothing = !HandOver(
                address, {HandOverMessage::Kind::OpenFile, "/tmp/nobody.csv", {}}, kHandOverWait);
            RawPeer peer(address);
            peer.send(EncodeHandOver({HandOverMessage::Kind::OpenFile, "/tmp/raw.csv", {}}));
            for (int wait = 0; wait < kLongWaitMs / 10 && !peer.answered(); ++wait) {
                ::usleep(10000);
            }
            return seesNone && sendsNothing && peer.answered() && peer.answer().empty();
        });
    });
    EXPECT_TRUE(apart);
    EXPECT_TRUE(received.files.empty());
}

}  // namespace
}  // namespace lumivo::testing
