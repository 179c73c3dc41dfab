#pragma once

#include <filesystem>
#include <string>

namespace lumivo {

// The user's folders that take a program's desktop entry.
enum class ShortcutFolder {
    Desktop,       // the desktop folder (XDG user directory DESKTOP)
    Autostart,     // $XDG_CONFIG_HOME/autostart, started at log-in
    Applications,  // $XDG_DATA_HOME/applications, the start menu
};

// The folder's name as the user knows it (code page 932): デスクトップ, スタートアップ,
// スタートメニュー.
const std::string& ShortcutFolderName(ShortcutFolder folder);

// The folder as the environment names it; the folder need not exist yet. Throws AppError when the
// environment gives no usable folder (none, a relative path or the file-system root), so that a
// shortcut never lands in an unintended place.
std::filesystem::path ShortcutFolderPath(ShortcutFolder folder);

// The user's systemd unit folder, $XDG_CONFIG_HOME/systemd/user; the folder need not exist yet.
// Throws AppError "設定のフォルダが見つかりません" when the environment gives no usable config
// folder, as ShortcutFolderPath does.
std::filesystem::path UserUnitFolderPath();

// Creates the folder and any missing parents. Throws EFileError "フォルダ %s を作成できません"
// when that fails (for example when a regular file occupies the path).
void CreateFolderIfMissing(const std::filesystem::path& folder);

}  // namespace lumivo
