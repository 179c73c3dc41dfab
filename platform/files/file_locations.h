#pragma once

#include <filesystem>
#include <string>

namespace lumivo {

// The user's folders as the environment names them. An empty or relative config or data folder
// stands for the XDG default under home.
struct UserFolders {
    std::filesystem::path home;
    std::filesystem::path configHome;  // XDG_CONFIG_HOME as set
    std::filesystem::path dataHome;    // XDG_DATA_HOME as set
};

// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME; without a usable HOME, the home folder of the user
// database.
UserFolders UserFoldersFromEnvironment();

// The program's own state folder, where the recoveries and the reminders' record are kept:
// $XDG_STATE_HOME/lumivo, or ~/.local/state/lumivo when XDG_STATE_HOME is unset, empty or not
// absolute.
std::filesystem::path StateFolderFromEnvironment();

// Where the program keeps its files. Portable use keeps them beside the program, named after it;
// installed use (the program's folder cannot be written) keeps the user's files in the XDG
// folders and reads the help page from the installed data folder.
struct FileLocations {
    std::filesystem::path program;  // the program's full path
    bool installed = false;
    std::filesystem::path settingsFile;  // the window's placement (INI)
    std::filesystem::path defaultTable;  // the table loaded at start when present
    std::filesystem::path helpPage;      // lumivo.html
    std::filesystem::path dialogFolder;  // first folder of the file dialogs
    std::string icon;                    // Icon= of the desktop entries the program writes
};

// The program's path with its extension replaced by ".ini" (appended when it has none).
std::filesystem::path SettingsPath(const std::filesystem::path& program);

// The program's path with the extension ".csv", the file name (not the folders) lower-cased.
std::filesystem::path DefaultTablePathFor(const std::filesystem::path& program);

FileLocations PortableLocations(const std::filesystem::path& program);
FileLocations InstalledLocations(const std::filesystem::path& program, const UserFolders& folders);

// Whether this user may create files in the folder (a read-only mount counts as not writable).
bool FolderWritable(const std::filesystem::path& folder);

// Decided once at start: portable when the program's folder is writable, installed otherwise.
FileLocations LocateFiles(const std::filesystem::path& program);

// Creates the missing folders above a file about to be written, new ones private to the user
// (0700) as the XDG folders should be. A failure is left to the write that follows, which
// reports the file it could not create.
void CreateParentFolders(const std::filesystem::path& file);

}  // namespace lumivo
