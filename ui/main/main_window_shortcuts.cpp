/*
 * Menu commands that register the program, with its icon, as a shortcut in the desktop, autostart
 * or applications folder, and that configure reminders from the session's notification table.
 */
#include "platform/desktop/user_unit_manager.h"
#include "ui/main/main_window.h"
#include "ui/main/reminder_registration.h"
#include "ui/main/shortcut_registration.h"

namespace lumivo {

// The main window's shortcut commands; their errors reach the application-wide error handler.

void TForm1::DesktopClick() {
    RegisterShortcut(ShortcutFolder::Desktop, dialogs_, this, session_.files().program,
                     session_.files().icon);
}

void TForm1::StartupClick() {
    RegisterShortcut(ShortcutFolder::Autostart, dialogs_, this, session_.files().program,
                     session_.files().icon);
}

void TForm1::Menu1Click() {
    // Of the three shortcut commands, only the applications-menu one also passes
    // session_.files().installed.
    RegisterShortcut(ShortcutFolder::Applications, dialogs_, this, session_.files().program,
                     session_.files().icon, session_.files().installed);
}

void TForm1::NotifyClick() {
    // The unit manager is made for this one call, and ConfigureReminders is handed it to work
    // through.
    SystemctlUnitManager systemctl;
    ConfigureReminders(dialogs_, this, session_.files().program, session_.notificationTable(),
                       systemctl);
}

}  // namespace lumivo
