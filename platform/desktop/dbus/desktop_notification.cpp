#include "platform/desktop/dbus/desktop_notification.h"

#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace lumivo {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObject = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr std::uint64_t kCallTimeoutUsec = 10 * 1000 * 1000;

// The sd-bus calls used here. libsystemd, with the compression and crypto libraries it brings
// along, would cost every start of the program a fifth of its instructions: it is loaded only
// when a notification is sent.
struct SdBus {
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
};

template <class Function>
void Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        throw NotificationError(std::string("libsystemd.so.0 lacks ") + name);
    }
}

SdBus LoadSdBus() {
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
    return bus;  // the library stays loaded for the rest of the run
}

const SdBus& Sd() {
    static const SdBus bus = LoadSdBus();
    return bus;
}

struct BusCloser {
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
    ~CallError() { Sd().error_free(&error_); }
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;

    sd_bus_error* get() { return &error_; }

    // Nobody owns the name, or its owner does not answer in time.
    bool serviceAbsent(int status) const {
        return status == -ETIMEDOUT || Sd().error_has_name(&error_, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
               Sd().error_has_name(&error_, SD_BUS_ERROR_NAME_HAS_NO_OWNER) ||
               Sd().error_has_name(&error_, SD_BUS_ERROR_NO_REPLY) ||
               Sd().error_has_name(&error_, SD_BUS_ERROR_TIMEOUT);
    }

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
    sd_bus_error error_ = SD_BUS_ERROR_NULL;
};

Bus OpenSessionBus() {
    sd_bus* raw = nullptr;
    const int status = Sd().open_user(&raw);
    if (status < 0) {
        throw NotificationError(std::string("no session bus to send a desktop notification on (") +
                                std::strerror(-status) + ")");
    }
    Bus bus(raw);
    Sd().set_method_call_timeout(bus.get(), kCallTimeoutUsec);
    return bus;
}

bool ReadsBodyMarkup(sd_bus* bus) {
    CallError error;
    sd_bus_message* raw = nullptr;
    const int status = Sd().call_method(bus, kService, kObject, kInterface, "GetCapabilities",
                                        error.get(), &raw, "");
    if (status < 0 && error.serviceAbsent(status)) {
        error.raise("GetCapabilities", status);
    }
    if (status < 0) {
        return false;  // a service without the call reads plain text
    }
    Message reply(raw);
    bool markup = false;
    if (Sd().message_enter_container(reply.get(), 'a', "s") < 0) {
        return false;
    }
    const char* capability = nullptr;
    while (Sd().message_read(reply.get(), "s", &capability) > 0) {
        markup = markup || std::strcmp(capability, "body-markup") == 0;
    }
    return markup;
}

}  // namespace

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
    const std::string body = ReadsBodyMarkup(bus.get())
                                 ? EscapeNotificationMarkup(notification.body)
                                 : notification.body;
    CallError error;
    sd_bus_message* raw = nullptr;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    const int status = Sd().call_method(
        bus.get(), kService, kObject, kInterface, "Notify", error.get(), &raw, "susssasa{sv}i",
        notification.appName.c_str(), std::uint32_t{0}, notification.icon.c_str(),
        notification.summary.c_str(), body.c_str(), 0, 0, std::int32_t{-1});
    if (status < 0) {
        error.raise("Notify", status);
    }
    Message reply(raw);
    std::uint32_t id = 0;
    if (Sd().message_read(reply.get(), "u", &id) < 0) {
        throw NotificationError("the desktop notification service gave no notification id");
    }
    return id;
}

}  // namespace lumivo
