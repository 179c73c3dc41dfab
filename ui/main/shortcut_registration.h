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

// The log-in notification: finds the autostart folder, asks, and on Yes writes an entry that
// runs lumivo-days (beside the program) with "events TABLE --days 1 --notify" for the table file
// (made absolute), confirmed like the shortcuts. A table that is no saved file (the samples
// shown, the default file not written yet) is answered by a message asking to save the table
// first, and paths no entry can carry by an error; both before the question, writing nothing.
void RegisterLoginNotification(UserDialogs& dialogs, QWidget* parent,
                               const std::filesystem::path& program,
                               const std::filesystem::path& table);

}  // namespace lumivo
