#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivo {

// A path as one argument of a desktop entry's Exec key: always quoted, with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled (it would start a field code).
std::string QuoteExecArgument(std::string_view path);

// The UTF-8 text of a desktop entry that starts the program: [Desktop Entry], Type=Application,
// Name= the application title, a Comment, Icon= `icon` (a theme icon's name or an icon file's
// path), Exec= the program's path quoted.
std::string DesktopEntryText(const std::filesystem::path& program, const std::string& icon);

// The entry's file in a folder, named after the application title: ルミボ.desktop.
std::filesystem::path DesktopEntryPath(const std::filesystem::path& folder);

// Writes the entry atomically over any old one and marks it executable, as desktops require
// before they launch it. Throws the EFileError of SaveFileOrThrow; and "ファイル %s を作成
// できません" without writing anything when the program's path cannot stand in Exec (empty,
// relative, not UTF-8, control characters): an entry that starts nothing is no shortcut.
void WriteDesktopEntry(const std::filesystem::path& entryPath, const std::filesystem::path& program,
                       const std::string& icon);

// A desktop entry's string value with "\", line breaks and tabs escaped.
std::string EscapeDesktopEntryValue(std::string_view value);

}  // namespace lumivo
