#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/xdg_folders.h"

class QWidget;

namespace lumivo {

class UserDialogs;

// The desktop and start-up commands find the folder, ask, and on Yes write the entry; the
// start-menu command asks first. A successful write is confirmed with "<path> に登録しました。";
// a failure throws AppError and nothing is confirmed. No means nothing is written. A program
// path that no entry can carry is reported before anything is asked.
// The entry starts `program` and shows `icon` (a theme icon's name or an icon file's path). In
// installed use the start-menu entry takes the installed application entry's file name, so that
// the user's copy replaces it in the menu instead of standing beside it.
void RegisterShortcut(ShortcutFolder place, UserDialogs& dialogs, QWidget* parent,
                      const std::filesystem::path& program, const std::string& icon,
                      bool installed = false);

}  // namespace lumivo
