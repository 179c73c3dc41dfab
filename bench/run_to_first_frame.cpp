// Runs one command on an X display until its first frame is drawn and prints the time from
// spawn to that frame and the command's CPU time (user + system) until then in nanoseconds, and
// its peak resident memory in KiB.
// The first frame: once a top-level window of the command (named by its _NET_WM_PID) is mapped,
// the DAMAGE extension reports every drawing on the screen; when none has come for QUIET_MS
// milliseconds, the command's event loop is idle and the time of the last drawing is the figure.
// Then the command is ended (SIGKILL) and its CPU time and peak are read from wait4.
// The display must be private to the command: no window manager (which would reparent the window
// and draw frames) and no other client drawing. Before starting the command this waits until no
// window of an earlier run is on the screen.
// Usage: run_to_first_frame QUIET_MS PROGRAM [ARGUMENT...]   (DISPLAY names the display)
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/measured_child.h"

namespace {

using lumivo::bench::NowNs;

// Generous: the machine may be loaded.
constexpr long long kTimeoutNs = 60'000'000'000LL;
constexpr long long kMsNs = 1'000'000LL;

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The next event, or nullptr once deadlineNs has passed or the connection has failed.
Reply<xcb_generic_event_t> NextEvent(xcb_connection_t* connection, long long deadlineNs) {
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            return Reply<xcb_generic_event_t>(event);
        }
        const long long left = deadlineNs - NowNs();
        if (xcb_connection_has_error(connection) != 0 || left <= 0) {
            return nullptr;
        }
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>((left + kMsNs - 1) / kMsNs));
    }
}

bool NoWindowShown(xcb_connection_t* connection, xcb_window_t root) {
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) {
        return false;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        cookies.push_back(xcb_get_window_attributes(connection, children[i]));
    }
    bool none = true;
    for (const xcb_get_window_attributes_cookie_t& cookie : cookies) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookie, nullptr));
        none = none && (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED);
    }
    return none;
}

bool WaitForEmptyScreen(xcb_connection_t* connection, xcb_window_t root) {
    const long long deadline = NowNs() + kTimeoutNs;
    while (!NoWindowShown(connection, root)) {
        if (NowNs() > deadline) {
            return false;
        }
        const timespec pause{0, kMsNs};
        nanosleep(&pause, nullptr);
    }
    return true;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool OwnedBy(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
        return false;
    }
    std::uint32_t owner = 0;
    std::memcpy(&owner, xcb_get_property_value(reply.get()), sizeof owner);
    return owner == static_cast<std::uint32_t>(pid);
}

// Everything drawn on the screen from now on is reported, and every window mapped on it.
bool WatchScreen(xcb_connection_t* connection, xcb_window_t root) {
    Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    if (!version) {
        return false;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_damage_create(connection, xcb_generate_id(connection), root,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A round trip: both are in force before the command starts.
    Reply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return sync != nullptr;
}

class FirstFrame {
  public:
    explicit FirstFrame(xcb_connection_t* connection)
        : connection_(connection),
          pidAtom_(Atom(connection, "_NET_WM_PID")),
          damageEvent_(xcb_get_extension_data(connection, &xcb_damage_id)->first_event +
                       XCB_DAMAGE_NOTIFY) {}

    // The time of the last drawing before QUIET_MS without any, or 0 when the command ended
    // or no frame came in time.
    long long wait(pid_t child, long long startNs, long long quietNs) {
        child_ = child;
        const long long deadline = startNs + kTimeoutNs;
        long long lastDrawn = 0;
        for (;;) {
            const long long until = lastDrawn != 0 ? lastDrawn + quietNs : NowNs() + 50 * kMsNs;
            Reply<xcb_generic_event_t> event = NextEvent(connection_, std::min(until, deadline));
            if (event) {
                lastDrawn = take(*event, lastDrawn);
            } else if (lastDrawn != 0 && NowNs() >= until) {
                return lastDrawn;
            } else if (NowNs() >= deadline || xcb_connection_has_error(connection_) != 0 ||
                       ended()) {
                return 0;
            }
        }
    }

    bool ended() const {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == child_;
    }

  private:
    long long take(const xcb_generic_event_t& event, long long lastDrawn) {
        const std::uint8_t type = event.response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            mapped_ = mapped_ || (map.override_redirect == 0 &&
                                  OwnedBy(connection_, map.window, pidAtom_, child_));
        } else if (type == damageEvent_ && mapped_) {
            return NowNs();
        }
        return lastDrawn;
    }

    xcb_connection_t* connection_;
    xcb_atom_t pidAtom_;
    std::uint8_t damageEvent_;
    pid_t child_ = 0;
    bool mapped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace lumivo::bench;
    if (argc < 3) {
        std::fprintf(stderr, "usage: run_to_first_frame QUIET_MS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const long long quietNs = std::atoll(argv[1]) * kMsNs;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "run_to_first_frame: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    if (!WaitForEmptyScreen(connection, root) || !WatchScreen(connection, root)) {
        std::fprintf(stderr, "run_to_first_frame: the display is not ready (DAMAGE missing?)\n");
        return 2;
    }

    FirstFrame frame(connection);
    const long long start = NowNs();
    const pid_t child = SpawnQuiet(argv + 2);
    if (child == 0) {
        std::fprintf(stderr, "run_to_first_frame: cannot start %s\n", argv[2]);
        return 2;
    }
    const long long drawn = frame.wait(child, start, quietNs);
    // A command that ended by itself was not measured while running: the screen was cleared.
    const bool endedEarly = frame.ended();
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return 2;
    }
    xcb_disconnect(connection);
    if (endedEarly) {
        std::fprintf(stderr, "run_to_first_frame: %s ended by itself (status %d)\n", argv[2],
                     status);
        return 1;
    }
    if (drawn == 0) {
        std::fprintf(stderr, "run_to_first_frame: %s showed no frame (status %d)\n", argv[2],
                     status);
        return 1;
    }
    std::printf("%lld %lld %ld\n", drawn - start, CpuNs(usage), usage.ru_maxrss);
    return 0;
}
