#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lumivo {

// A desktop notification; texts are UTF-8 and plain (no markup).
struct DesktopNotification {
    std::string appName;
    std::string icon;  // an icon name of the icon theme, or a file URI
    std::string summary;
    std::string body;
};

// No session bus, no notification service, or a service that refused the call. what() is an
// English text that names the cause.
class NotificationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Sends the notification to org.freedesktop.Notifications on the session bus and returns the id
// the service gave it. The body is escaped when the service reads markup in it. Waits at most a
// few seconds for an answer; throws NotificationError when none comes.
std::uint32_t SendDesktopNotification(const DesktopNotification& notification);

// "&", "<" and ">" as entities, for a service that reads markup in the body.
std::string EscapeNotificationMarkup(const std::string& text);

}  // namespace lumivo
