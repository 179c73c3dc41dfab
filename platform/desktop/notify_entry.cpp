#include "platform/desktop/notify_entry.h"

#include <string>

#include "platform/desktop/application_id.h"
#include "platform/desktop/desktop_entry.h"
#include "platform/files/atomic_save.h"
#include "platform/program/app_error.h"
#include "platform/program/application_title.h"
#include "platform/text/cp932.h"

namespace lumivo {

std::string NotifyEntryText(const std::filesystem::path& lumivoDays,
                            const std::filesystem::path& table) {
    const std::string exec = QuoteExecArgument(lumivoDays.native()) + " remind " +
                             QuoteExecArgument(table.native()) + " --ahead 7";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           std::string(kApplicationTitle) +
           " 記念日通知\n"
           "Comment=ログイン時に、今日と7日後の記念日、見逃した記念日を通知します\n"
           "Exec=" +
           EscapeDesktopEntryValue(exec) + "\n" +
           "TryExec=" + EscapeDesktopEntryValue(lumivoDays.native()) + "\n" +
           "StartupWMClass=" + std::string(kApplicationId) + "\n";
}

std::filesystem::path NotifyEntryPath(const std::filesystem::path& folder) {
    return folder / (std::string(kApplicationTitle) + "記念日通知.desktop");
}

void CheckTableForEntry(const std::filesystem::path& table) {
    static const std::string kHead = Sjis("表のファイル ");
    static const std::string kTail =
        Sjis(" のパスには、デスクトップエントリに書けない文字があります");
    if (!UsableInEntry(table, EntryPathRole::Argument)) {
        throw AppError(kHead + PathForMessage(table) + kTail);
    }
}

void WriteNotifyEntry(const std::filesystem::path& entryPath,
                      const std::filesystem::path& lumivoDays, const std::filesystem::path& table) {
    CheckProgramForEntry(lumivoDays);
    CheckTableForEntry(table);
    // An autostart entry is started by the session, not launched by a click: it needs no
    // executable mark.
    SaveFileOrThrow(entryPath, NotifyEntryText(lumivoDays, table));
}

}  // namespace lumivo
