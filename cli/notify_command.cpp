/*
 * Shows the anniversaries as one desktop notification under the program's title, one UTF-8 body
 * line per entry's code page 932 line; a failed send is reported as a --notify error.
 */
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "platform/desktop/dbus/desktop_notification.h"
#include "platform/program/application_title.h"
#include "platform/text/cp932.h"

namespace lumivo::cli {

void NotifyAnniversaries(const std::vector<Anniversary>& list) {
    if (list.empty()) {
        return;
    }
    DesktopNotification notification;
    notification.appName = kApplicationTitle;
    notification.summary = kApplicationTitle;
    notification.icon = "lumivo";  // the program's icon in the icon theme
    for (const Anniversary& entry : list) {
        // The break goes only between entries, so the body never starts or ends with one.
        if (!notification.body.empty()) {
            notification.body += '\n';
        }
        notification.body += Cp932ToUtf8(entry.line);
    }
    try {
        SendDesktopNotification(notification);
    } catch (const NotificationError& error) {
        throw CliError("--notify", error.what());
    }
}

}  // namespace lumivo::cli
