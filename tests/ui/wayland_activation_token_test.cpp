#include "platform/desktop/wayland_activation_token.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

using namespace std::chrono_literals;

std::string Word(std::uint32_t word) {
    return std::string(reinterpret_cast<const char*>(&word), 4);
}

std::string String(const std::string& text) {
    std::string bytes = Word(static_cast<std::uint32_t>(text.size() + 1)) + text;
    return bytes + std::string(4 - text.size() % 4, '\0');
}

std::string Event(std::uint32_t object, std::uint16_t opcode, const std::string& arguments) {
    return Word(object) + Word(static_cast<std::uint32_t>(8 + arguments.size()) << 16 | opcode) +
           arguments;
}

std::string Global(std::uint32_t name, const std::string& interface) {
    return Event(2, 0, Word(name) + String(interface) + Word(1));
}

// What a compositor answers: to the registry's request and sync, and to the token's commit.
struct Script {
    const char* what;
    std::string globals;
    std::string token;  // the done event's bytes, whole
    std::string expected;
};

// A compositor on a listening socket of its own folder, answering one client as scripted; it
// keeps the client's requests.
class FakeCompositor {
  public:
    explicit FakeCompositor(const std::filesystem::path& socket) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.c_str());
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, 1), 0);
    }
    ~FakeCompositor() { ::close(fd_); }

    // Serves one client on another thread; the requests it sent after the sync come back.
    std::future<std::string> serve(const Script& script) {
        return std::async(std::launch::async, [this, script] {
            const int client = ::accept(fd_, nullptr, nullptr);
            std::string requests = read(client, 24);  // get_registry, sync
            send(client, script.globals + Event(3, 0, Word(1)));
            std::string later;
            if (!script.token.empty()) {
                later = read(client, 24 + 20 + 12 + 8);  // bind, get_activation_token, commit
                send(client, script.token);
            }
            ::close(client);  // what was sent is still read
            return later;
        });
    }

  private:
    static std::string read(int fd, std::size_t size) {
        std::string bytes;
        char buffer[256];
        while (bytes.size() < size) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }
    static void send(int fd, const std::string& bytes) {
        [[maybe_unused]] const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    int fd_;
};

// The token comes from the compositor's activation global; anything else gives none.
TEST(WaylandActivationToken, TakesTheCompositorsTokenAndNothingElse) {
    const std::string globals =
        Global(1, "wl_compositor") + Global(7, "xdg_activation_v1") + Global(9, "wl_seat");
    const std::vector<Script> scripts = {
        {"a token", globals, Event(5, 0, String("0f1e2d3c4b5a6978")), "0f1e2d3c4b5a6978"},
        {"no activation", Global(1, "wl_compositor"), "", ""},
        {"a token with a line break", globals, Event(5, 0, String("abc\nDISPLAY=:1")), ""},
        {"a token longer than the event", globals, Event(5, 0, Word(200) + "abcd"), ""},
        {"an event longer than the protocol allows", globals,
         Word(5) + Word(0xFFFFu << 16) + std::string(64, 'x'), ""},
        {"a protocol error", globals, Event(1, 0, Word(4) + Word(0) + String("bad")), ""},
        {"closed before the token", globals, std::string(), ""},
    };
    const TempFolder runtime;
    const ScopedVariable folder("XDG_RUNTIME_DIR", runtime.path().string());
    const ScopedVariable display("WAYLAND_DISPLAY", "wayland-test");
    FakeCompositor compositor(runtime.path() / "wayland-test");
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        std::future<std::string> requests = compositor.serve(script);
        EXPECT_EQ(RequestWaylandActivationToken(2s), script.expected);
        const std::string sent = requests.get();
        if (!script.token.empty()) {
            // The activation global bound by its name, a token asked for and committed.
            EXPECT_EQ(sent.substr(0, 12), Word(2) + Word(44u << 16) + Word(7));
            EXPECT_EQ(sent.substr(12, 24), String("xdg_activation_v1"));
            EXPECT_EQ(sent.substr(44), Event(4, 1, Word(5)) + Event(5, 3, ""));
        }
    }
}

// Neither a missing compositor nor a silent one holds the window up.
TEST(WaylandActivationToken, NoCompositorOrASilentOneGivesNoToken) {
    const TempFolder runtime;
    const ScopedVariable folder("XDG_RUNTIME_DIR", runtime.path().string());
    const ScopedVariable display("WAYLAND_DISPLAY", "wayland-test");
    EXPECT_EQ(RequestWaylandActivationToken(2s), "");

    const FakeCompositor silent(runtime.path() / "wayland-test");  // listens, never answers
    EXPECT_EQ(RequestWaylandActivationToken(200ms), "");
}

}  // namespace
}  // namespace lumivo::testing
