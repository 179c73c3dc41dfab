#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace lumivo {

// A desktop notification; texts are UTF-8 and plain (no markup).
struct DesktopNotification {
    std::string appName;
    std::string icon;  // an icon name of the icon theme, or a file URI
    std::string summary;
    std::string body;
    std::string desktopEntry;  // the desktop-entry hint (the application id); empty: none
    // The label of a default action (a click on the notification), offered when the service
    // has actions; empty: none.
    std::string defaultAction;
};

// What came of a notification with a default action.
enum class NotificationOutcome {
    Shown,          // sent; the service offers no actions, or none was asked for
    ActionInvoked,  // the user chose the default action
    Closed,         // closed (dismissed, expired) without the action
    NoAnswer,       // neither within the wait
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

// Sends the notification as SendDesktopNotification does, then calls sent(); when it has a
// default action and the service offers actions, waits up to waitUsec for the action or the
// closing of the notification. Throws NotificationError when sending fails (sent() is then not
// called).
NotificationOutcome SendDesktopNotificationAndWait(const DesktopNotification& notification,
                                                   std::uint64_t waitUsec,
                                                   const std::function<void()>& sent);

// "&", "<" and ">" as entities, for a service that reads markup in the body.
std::string EscapeNotificationMarkup(const std::string& text);

}  // namespace lumivo
