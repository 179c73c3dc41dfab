#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivo {

// A path as one argument of a desktop entry's Exec key: always quoted, with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled (it would start a field code).
std::string QuoteExecArgument(std::string_view path);

// The UTF-8 text of a desktop entry that starts the program: [Desktop Entry], Type=Application,
// Name= the application title, Exec= the program's path quoted.
std::string DesktopEntryText(const std::filesystem::path& program);

// The entry's file in a folder, named after the application title: ルミボ.desktop.
std::filesystem::path DesktopEntryPath(const std::filesystem::path& folder);

// Writes the entry atomically over any old one and marks it executable, as desktops require
// before they launch it. Throws the EFileError of SaveFileOrThrow; and "ファイル %s を作成
// できません" without writing anything when the program's path cannot stand in Exec (empty,
// relative, not UTF-8, control characters): an entry that starts nothing is no shortcut.
void WriteDesktopEntry(const std::filesystem::path& entryPath,
                       const std::filesystem::path& program);

}  // namespace lumivo
