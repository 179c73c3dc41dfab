#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivo {

// A path as one argument of a desktop entry's Exec key: always quoted, with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled (it would start a field code).
std::string QuoteExecArgument(std::string_view path);

// How a path stands in a desktop entry: as the program Exec starts (and TryExec names), or as an
// argument of it.
enum class EntryPathRole { Program, Argument };

// Whether launchers would start exactly what the path names from an entry: an absolute path of
// well-formed UTF-8 (entries are UTF-8 text) without control characters. A program may hold no
// '%' either: launchers built on GLib look the program up before they expand the field codes, so
// the doubled "%%" names a file that does not exist and the entry is not loaded at all.
bool UsableInEntry(const std::filesystem::path& path, EntryPathRole role);

// Throws AppError "プログラムのパス %s には、デスクトップエントリに書けない文字があります" when the
// program cannot stand in an entry (see UsableInEntry).
void CheckProgramForEntry(const std::filesystem::path& program);

// What an entry that starts the program is for.
enum class EntryKind {
    Shortcut,          // a shortcut: starts the program alone
    ApplicationEntry,  // stands in for the installed application entry: also opens table files
};

// The UTF-8 text of a desktop entry that starts the program: [Desktop Entry], Type=Application,
// Name= the application title, a Comment, Icon= `icon` (a theme icon's name or an icon file's
// path), Exec= the program's path quoted, TryExec= the program's path (so that the entry hides
// itself once the program is gone) and StartupWMClass= the application id, which the window
// carries as its class and app id. An ApplicationEntry also passes a file to the program (%f) and
// names the table files it opens and its menu category, as the installed entry does.
std::string DesktopEntryText(const std::filesystem::path& program, const std::string& icon,
                             EntryKind kind = EntryKind::Shortcut);

// The entry's file in a folder, named after the application title: ルミボ.desktop.
std::filesystem::path DesktopEntryPath(const std::filesystem::path& folder);

// The file in a folder that takes the place of the installed application entry:
// io.github.lumivo.Lumivo.desktop.
std::filesystem::path ApplicationEntryPath(const std::filesystem::path& folder);

// Writes the entry atomically over any old one and marks it executable, as desktops require
// before they launch it. Throws the AppError of CheckProgramForEntry without writing anything,
// and the EFileError of SaveFileOrThrow.
void WriteDesktopEntry(const std::filesystem::path& entryPath, const std::filesystem::path& program,
                       const std::string& icon, EntryKind kind = EntryKind::Shortcut);

// A desktop entry's string value with "\", line breaks and tabs escaped.
std::string EscapeDesktopEntryValue(std::string_view value);

}  // namespace lumivo
