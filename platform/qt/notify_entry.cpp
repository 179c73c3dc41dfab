#include "platform/qt/notify_entry.h"

#include "platform/atomic_save.h"
#include "platform/qt/desktop_entry.h"

namespace lumivo {

std::string NotifyEntryText(const std::filesystem::path& lumivoDays,
                            const std::filesystem::path& table) {
    const std::string exec = QuoteExecArgument(lumivoDays.string()) + " events " +
                             QuoteExecArgument(table.string()) + " --days 1 --notify";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=ルミボ 記念日通知\n"
           "Comment=ログイン時に今日の記念日を通知します\n"
           "Exec=" +
           EscapeDesktopEntryValue(exec) + "\n";
}

std::filesystem::path NotifyEntryPath(const std::filesystem::path& folder) {
    return folder / "ルミボ記念日通知.desktop";
}

void WriteNotifyEntry(const std::filesystem::path& entryPath,
                      const std::filesystem::path& lumivoDays, const std::filesystem::path& table) {
    // An autostart entry is started by the session, not launched by a click: it needs no
    // executable mark.
    SaveFileOrThrow(entryPath, NotifyEntryText(lumivoDays, table));
}

}  // namespace lumivo
