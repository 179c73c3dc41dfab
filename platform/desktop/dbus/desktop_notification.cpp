/*
 * Sends a notification to the freedesktop notification service over the session bus, reaching
 * sd-bus through function pointers that are looked up in libsystemd on first use. Each send opens
 * its own user bus with a ten-second call timeout, asks for the service's capabilities, builds the
 * Notify message step by step and reads back the id. The waiting variant registers a signal match
 * before the call, so that OnSignal can record the first ActionInvoked or NotificationClosed for
 * that id in a Watch. It then dispatches the bus until an outcome arrives or the wait runs out.
 * Failures to reach the bus or the service, or to build or send the call, are thrown as
 * NotificationError.
 */
#include "platform/desktop/dbus/desktop_notification.h"

#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

namespace lumivo {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObject = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Ten million microseconds, that is ten seconds: OpenSessionBus sets this as the bus default, and
// Notify uses it by passing 0 as its own timeout.
constexpr std::uint64_t kCallTimeoutUsec = 10 * 1000 * 1000;

// The sd-bus calls used here. libsystemd, with the compression and crypto libraries it brings
// along, would cost every start of the program a fifth of its instructions: it is loaded only
// when a notification is sent.
struct SdBus {
    // Each member has the exact type of the sd-bus function of the same name, so every call
    // through it is checked against the libsystemd header.
    decltype(&::sd_bus_open_user) open_user;
    decltype(&::sd_bus_set_method_call_timeout) set_method_call_timeout;
    decltype(&::sd_bus_flush_close_unref) flush_close_unref;
    decltype(&::sd_bus_call_method) call_method;
    decltype(&::sd_bus_message_enter_container) message_enter_container;
    decltype(&::sd_bus_message_read) message_read;
    decltype(&::sd_bus_message_unref) message_unref;
    decltype(&::sd_bus_error_free) error_free;
    decltype(&::sd_bus_error_has_name) error_has_name;
    decltype(&::sd_bus_error_is_set) error_is_set;
    decltype(&::sd_bus_message_new_method_call) message_new_method_call;
    decltype(&::sd_bus_message_append) message_append;
    decltype(&::sd_bus_message_append_basic) message_append_basic;
    decltype(&::sd_bus_message_open_container) message_open_container;
    decltype(&::sd_bus_message_close_container) message_close_container;
    decltype(&::sd_bus_call) call;
    decltype(&::sd_bus_match_signal) match_signal;
    decltype(&::sd_bus_process) process;
    decltype(&::sd_bus_wait) wait;
    decltype(&::sd_bus_message_get_member) message_get_member;
};

// Looks up name in the loaded library and stores it in function. A missing symbol throws, which
// ends LoadSdBus before any member can be used.
template <class Function>
void Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        throw NotificationError(std::string("libsystemd.so.0 lacks ") + name);
    }
}

SdBus LoadSdBus() {
    // RTLD_NOW resolves the library's symbols at load time, so a broken library fails here rather
    // than in the middle of a call. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        throw NotificationError(std::string("cannot load libsystemd.so.0 to reach the session "
                                            "bus (") +
                                dlerror() + ")");
    }
    SdBus bus{};
    Bind(library, "sd_bus_open_user", bus.open_user);
    Bind(library, "sd_bus_set_method_call_timeout", bus.set_method_call_timeout);
    Bind(library, "sd_bus_flush_close_unref", bus.flush_close_unref);
    Bind(library, "sd_bus_call_method", bus.call_method);
    Bind(library, "sd_bus_message_enter_container", bus.message_enter_container);
    Bind(library, "sd_bus_message_read", bus.message_read);
    Bind(library, "sd_bus_message_unref", bus.message_unref);
    Bind(library, "sd_bus_error_free", bus.error_free);
    Bind(library, "sd_bus_error_has_name", bus.error_has_name);
    Bind(library, "sd_bus_error_is_set", bus.error_is_set);
    Bind(library, "sd_bus_message_new_method_call", bus.message_new_method_call);
    Bind(library, "sd_bus_message_append", bus.message_append);
    Bind(library, "sd_bus_message_append_basic", bus.message_append_basic);
    Bind(library, "sd_bus_message_open_container", bus.message_open_container);
    Bind(library, "sd_bus_message_close_container", bus.message_close_container);
    Bind(library, "sd_bus_call", bus.call);
    Bind(library, "sd_bus_match_signal", bus.match_signal);
    Bind(library, "sd_bus_process", bus.process);
    Bind(library, "sd_bus_wait", bus.wait);
    Bind(library, "sd_bus_message_get_member", bus.message_get_member);
    return bus;  // the library stays loaded for the rest of the run
}

const SdBus& Sd() {
    // Loaded once, on the first call from any path. When LoadSdBus throws, the static stays
    // uninitialised and the next call tries the load again.
    static const SdBus bus = LoadSdBus();
    return bus;
}

struct BusCloser {
    // When a Bus goes out of scope, this flushes queued outgoing messages, closes the connection
    // and drops the reference.
    void operator()(sd_bus* bus) const { Sd().flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;

struct MessageReleaser {
    void operator()(sd_bus_message* message) const { Sd().message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageReleaser>;

// Owns an sd_bus_error and turns a failed call into a NotificationError.
class CallError {
  public:
    CallError() = default;
    // Releases the name and the message that a failed call stored in error_.
    ~CallError() { Sd().error_free(&error_); }
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;

    // Handed to sd-bus calls as the place where a failed call stores its error.
    sd_bus_error* get() { return &error_; }

    // Nobody owns the name, or its owner does not answer in time.
    bool serviceAbsent(int status) const {
        // A status of -ETIMEDOUT covers the ten-second call timeout; the four error names cover a
        // name without an owner and a call without a reply.
        return status == -ETIMEDOUT || Sd().error_has_name(&error_, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
               Sd().error_has_name(&error_, SD_BUS_ERROR_NAME_HAS_NO_OWNER) ||
               Sd().error_has_name(&error_, SD_BUS_ERROR_NO_REPLY) ||
               Sd().error_has_name(&error_, SD_BUS_ERROR_TIMEOUT);
    }

    // Prefers the service's own error message and falls back to the text of the negated status, so
    // status -EACCES gives strerror(EACCES). An absent service and a refusal get different texts.
    [[noreturn]] void raise(const char* method, int status) const {
        const std::string detail = Sd().error_is_set(&error_) && error_.message != nullptr
                                       ? error_.message
                                       : std::strerror(-status);
        if (serviceAbsent(status)) {
            throw NotificationError("no desktop notification service answers (" + detail + ")");
        }
        throw NotificationError(std::string("the desktop notification service refused ") + method +
                                " (" + detail + ")");
    }

  private:
    // SD_BUS_ERROR_NULL marks the error as unset until a failing call fills it.
    sd_bus_error error_ = SD_BUS_ERROR_NULL;
};

// Connects to the user's session bus. A failure to connect throws at once with the system error
// text; a connection that was made is closed by Bus when it goes out of scope.
Bus OpenSessionBus() {
    sd_bus* raw = nullptr;
    const int status = Sd().open_user(&raw);
    if (status < 0) {
        throw NotificationError(std::string("no session bus to send a desktop notification on (") +
                                std::strerror(-status) + ")");
    }
    Bus bus(raw);
    // Applies to each method call on this bus that passes no timeout of its own, which includes
    // GetCapabilities and Notify.
    Sd().set_method_call_timeout(bus.get(), kCallTimeoutUsec);
    return bus;
}

// Both flags stay false when the service reports nothing, so the body is then sent unescaped and
// no action is offered.
struct Capabilities {
    bool bodyMarkup = false;
    bool actions = false;
};

Capabilities CapabilitiesOf(sd_bus* bus) {
    CallError error;
    sd_bus_message* raw = nullptr;
    const int status = Sd().call_method(bus, kService, kObject, kInterface, "GetCapabilities",
                                        error.get(), &raw, "");
    // Only an absent service ends the send here. Any other error on this call falls through to the
    // plain-text defaults.
    if (status < 0 && error.serviceAbsent(status)) {
        error.raise("GetCapabilities", status);
    }
    Capabilities capabilities;
    if (status < 0) {
        return capabilities;  // a service without the call reads plain text
    }
    Message reply(raw);
    // A reply that is not an array of strings also leaves both capabilities off.
    if (Sd().message_enter_container(reply.get(), 'a', "s") < 0) {
        return capabilities;
    }
    const char* capability = nullptr;
    // Reads one string at a time until the array ends (0) or a read fails (negative), and a flag
    // stays set once set. A reply of "actions" and "body" sets only actions.
    while (Sd().message_read(reply.get(), "s", &capability) > 0) {
        capabilities.bodyMarkup =
            capabilities.bodyMarkup || std::strcmp(capability, "body-markup") == 0;
        capabilities.actions = capabilities.actions || std::strcmp(capability, "actions") == 0;
    }
    return capabilities;
}

// Builds a call piece by piece; the first failing step is kept and reported once.
class NotifyCall {
  public:
    // When creating the message fails, raw stays null and message_ holds nothing. The failed
    // status then makes every later step skip its sd-bus call.
    explicit NotifyCall(sd_bus* bus) {
        sd_bus_message* raw = nullptr;
        step(Sd().message_new_method_call(bus, &raw, kService, kObject, kInterface, "Notify"));
        message_.reset(raw);
    }

    // Keeps only the first negative status: a later failure cannot overwrite it, and a success
    // never clears it.
    void step(int status) {
        if (status_ >= 0 && status < 0) {
            status_ = status;
        }
    }
    void text(const std::string& value) {
        // Once a step has failed, the old status is passed back instead of touching the message,
        // so nothing is appended to a broken or missing message; open and close follow the same
        // pattern.
        step(status_ < 0 ? status_ : Sd().message_append_basic(message_.get(), 's', value.c_str()));
    }
    void open(char type, const char* contents) {
        step(status_ < 0 ? status_ : Sd().message_open_container(message_.get(), type, contents));
    }
    void close() { step(status_ < 0 ? status_ : Sd().message_close_container(message_.get())); }

    sd_bus_message* get() const { return message_.get(); }
    int status() const { return status_; }
    // Hands the built message to the caller; the NotifyCall holds nothing afterwards.
    Message release() { return std::move(message_); }

  private:
    Message message_;
    int status_ = 0;
};

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
Message NotifyMessage(sd_bus* bus, const DesktopNotification& notification, const std::string& body,
                      bool withAction) {
    // The appends must follow the order of the signature above, because the message body is built
    // one field after the other.
    NotifyCall call(bus);
    call.text(notification.appName);
    // A replaces_id of 0 asks for a new notification instead of replacing an earlier one.
    call.step(call.status() < 0 ? call.status()
                                : Sd().message_append(call.get(), "u", std::uint32_t{0}));
    call.text(notification.icon);
    call.text(notification.summary);
    call.text(body);
    // Actions are a flat list of key and label pairs, and the key "default" is the one OnSignal
    // looks for. Without an action the list is still sent, empty, because the signature requires
    // it.
    call.open('a', "s");
    if (withAction) {
        call.text("default");
        call.text(notification.defaultAction);
    }
    call.close();
    // Hints are a dictionary from string to variant. Each entry is opened as a dict entry holding
    // a string key and a variant that holds a string.
    call.open('a', "{sv}");
    if (!notification.desktopEntry.empty()) {
        call.open('e', "sv");
        call.text("desktop-entry");
        call.step(call.status() < 0 ? call.status()
                                    : Sd().message_append(call.get(), "v", "s",
                                                          notification.desktopEntry.c_str()));
        call.close();
    }
    call.close();
    // An expire_timeout of -1 leaves the display time to the service.
    call.step(call.status() < 0 ? call.status()
                                : Sd().message_append(call.get(), "i", std::int32_t{-1}));
    // The first failed step is reported here with its system error text, before anything has been
    // sent.
    if (call.status() < 0) {
        throw NotificationError(std::string("cannot make a desktop notification (") +
                                std::strerror(-call.status()) + ")");
    }
    return call.release();
}

std::uint32_t Notify(sd_bus* bus, const DesktopNotification& notification, bool withAction,
                     const Capabilities& capabilities) {
    // Escaped only when the service parses markup; otherwise the entities would show literally, as
    // "a&lt;b" instead of "a<b".
    const std::string body =
        capabilities.bodyMarkup ? EscapeNotificationMarkup(notification.body) : notification.body;
    Message message = NotifyMessage(bus, notification, body, withAction);
    CallError error;
    sd_bus_message* raw = nullptr;
    // A timeout of 0 means the bus default set in OpenSessionBus. A failed call throws through
    // raise with the service's error.
    const int status = Sd().call(bus, message.get(), 0, error.get(), &raw);
    if (status < 0) {
        error.raise("Notify", status);
    }
    Message reply(raw);
    std::uint32_t id = 0;
    // The reply carries the new notification's id as one unsigned 32-bit value; a reply without it
    // throws.
    if (Sd().message_read(reply.get(), "u", &id) < 0) {
        throw NotificationError("the desktop notification service gave no notification id");
    }
    return id;
}

// The signals about one notification, as they come.
struct Watch {
    // The id Notify returned, compared with the id in each signal; zero until then.
    std::uint32_t id = 0;
    // NoAnswer until the first matching signal; OnSignal never changes the outcome after that.
    NotificationOutcome outcome = NotificationOutcome::NoAnswer;
};

int OnSignal(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto& watch = *static_cast<Watch*>(userdata);
    const char* member = Sd().message_get_member(message);
    std::uint32_t id = 0;
    // The first outcome wins: once it is set, later signals about the notification are ignored.
    if (member == nullptr || watch.outcome != NotificationOutcome::NoAnswer) {
        return 0;
    }
    if (std::strcmp(member, "ActionInvoked") == 0) {
        const char* key = nullptr;
        // ActionInvoked carries the id and the action key. Only the key "default" on this
        // notification counts, so actions on other notifications of the same service pass by.
        if (Sd().message_read(message, "us", &id, &key) > 0 && id == watch.id &&
            std::strcmp(key, "default") == 0) {
            watch.outcome = NotificationOutcome::ActionInvoked;
        }
    } else if (std::strcmp(member, "NotificationClosed") == 0) {
        // NotificationClosed carries an id and a reason. Only the id is read, so every reason
        // counts as Closed.
        if (Sd().message_read(message, "u", &id) > 0 && id == watch.id) {
            watch.outcome = NotificationOutcome::Closed;
        }
    }
    // Returning 0 leaves the message to any other handler on the bus.
    return 0;
}

std::uint64_t MonotonicUsec() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole seconds times one million, plus nanoseconds divided by a thousand: 5 s and 250,000,000
    // ns give 5,250,000 µs. The monotonic clock does not jump when the wall clock is set.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000U +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000U;
}

// Dispatches the bus until the watch has its outcome or the time is up.
void AwaitOutcome(sd_bus* bus, Watch& watch, std::uint64_t waitUsec) {
    // A fixed deadline, so time spent dispatching counts against the wait. A wait of 3,000,000 µs
    // ends three seconds after the start, however many messages arrive.
    const std::uint64_t end = MonotonicUsec() + waitUsec;
    while (watch.outcome == NotificationOutcome::NoAnswer) {
        // Each process call handles at most one incoming message and runs OnSignal for a matching
        // signal.
        const int processed = Sd().process(bus, nullptr);
        if (processed < 0) {
            return;  // the bus went away
        }
        // More messages may be queued, so the bus is dispatched again before waiting.
        if (processed > 0) {
            continue;
        }
        const std::uint64_t now = MonotonicUsec();
        // Waits only for the time left, end - now, which the check before it keeps from going
        // below zero. A failed wait ends the loop with the outcome so far.
        if (now >= end || Sd().wait(bus, end - now) < 0) {
            return;
        }
    }
}

}  // namespace

// Every character other than the three passes unchanged, and UTF-8 multibyte sequences pass whole
// because none of their bytes equal these three: "a<b & c" becomes "a&lt;b &amp; c".
std::string EscapeNotificationMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::uint32_t SendDesktopNotification(const DesktopNotification& notification) {
    const Bus bus = OpenSessionBus();
    // No action is offered and no signal is awaited; the bus is closed on return.
    return Notify(bus.get(), notification, false, CapabilitiesOf(bus.get()));
}

NotificationOutcome SendDesktopNotificationAndWait(const DesktopNotification& notification,
                                                   std::uint64_t waitUsec,
                                                   const std::function<void()>& sent) {
    const Bus bus = OpenSessionBus();
    const Capabilities capabilities = CapabilitiesOf(bus.get());
    // An action is offered only when the service lists actions and the caller gave a label.
    // Otherwise the notification is sent plain and no signal is watched.
    const bool withAction = capabilities.actions && !notification.defaultAction.empty();
    Watch watch;
    // Listened to before the call, so that no answer can come before the listening starts; only
    // the service's own signals count.
    if (withAction && Sd().match_signal(bus.get(), nullptr, kService, kObject, kInterface, nullptr,
                                        OnSignal, &watch) < 0) {
        throw NotificationError("cannot listen to the desktop notification service");
    }
    // The id that OnSignal compares against is stored before the bus is dispatched in
    // AwaitOutcome.
    watch.id = Notify(bus.get(), notification, withAction, capabilities);
    // sent() runs only after the service accepted the call and gave an id; a throw above skips it.
    sent();
    // Without an action there is nothing to wait for, so Shown is returned at once.
    if (!withAction) {
        return NotificationOutcome::Shown;
    }
    // The result stays NoAnswer when the wait runs out or the bus fails before a matching signal
    // arrives.
    AwaitOutcome(bus.get(), watch, waitUsec);
    return watch.outcome;
}

}  // namespace lumivo
