/*
 * Works out where the program's settings, default table, help page, icon and first dialog folder
 * live. LocateFiles chooses portable use when the program's folder is writable. Portable use keeps
 * each file beside the program under its name with a new extension. Installed use reads HOME and
 * the XDG variables and falls back to the usual folders under home. CreateParentFolders prepares
 * the folders above a file before it is written.
 */
#include "platform/files/file_locations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/text/ascii_case.h"

// The installed data folder as seen from the installed program's folder (GNU install dirs).
#ifndef LUMIVO_DATA_FROM_BINDIR
#define LUMIVO_DATA_FROM_BINDIR "../share/lumivo"
#endif

namespace lumivo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIconName = "lumivo";

fs::path Variable(const char* name) {
    // An unset variable gives an empty path, which is not absolute, so every caller falls back to
    // its default.
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

fs::path HomeFromUserDatabase() {
    // getpwuid looks up the real user ID; a user missing from the database gives an empty home.
    const passwd* entry = ::getpwuid(::getuid());
    return (entry && entry->pw_dir) ? fs::path(entry->pw_dir) : fs::path();
}

// An XDG folder variable counts only when it is an absolute path.
fs::path XdgFolder(const fs::path& value, const fs::path& home, const char* fallback) {
    // An empty or relative value is ignored. For example, an empty configHome with home "/home/u"
    // gives "/home/u/.config".
    return value.is_absolute() ? value : home / fallback;
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    // The error_code form makes an unreadable path count as no file instead of throwing.
    return fs::is_regular_file(path, ec);
}

fs::path BesideProgram(const fs::path& program, const char* extension) {
    // This works on a copy: "/opt/x/Lumivo" becomes "/opt/x/Lumivo.svg", and "/opt/x/Lumivo.bin"
    // becomes "/opt/x/Lumivo.svg".
    return fs::path(program).replace_extension(extension);
}

// A desktop entry names the icon beside a portable program by its path; otherwise the name of
// the installed theme icon.
std::string IconFor(const fs::path& program) {
    fs::path beside = BesideProgram(program, ".svg");
    return IsFile(beside) ? beside.string() : std::string(kIconName);
}

}  // namespace

UserFolders UserFoldersFromEnvironment() {
    UserFolders folders;
    folders.home = Variable("HOME");
    // An empty or relative HOME gives way to the user database.
    if (!folders.home.is_absolute()) {
        folders.home = HomeFromUserDatabase();
    }
    folders.configHome = Variable("XDG_CONFIG_HOME");
    folders.dataHome = Variable("XDG_DATA_HOME");
    return folders;
}

fs::path StateFolderFromEnvironment() {
    return XdgFolder(Variable("XDG_STATE_HOME"), UserFoldersFromEnvironment().home,
                     ".local/state") /
           "lumivo";
}

fs::path SettingsPath(const fs::path& program) {
    return BesideProgram(program, ".ini");
}

fs::path DefaultTablePathFor(const fs::path& program) {
    fs::path table = BesideProgram(program, ".csv");
    // Only the file name is lowered: "/X/Lumivo" becomes "/X/lumivo.csv".
    return table.replace_filename(AsciiLowerCase(table.filename().string()));
}

FileLocations PortableLocations(const fs::path& program) {
    FileLocations where;
    where.program = program;
    where.installed = false;
    where.settingsFile = SettingsPath(program);
    where.defaultTable = DefaultTablePathFor(program);
    where.helpPage = BesideProgram(program, ".html");
    where.dialogFolder = program.parent_path();
    where.icon = IconFor(program);
    return where;
}

FileLocations InstalledLocations(const fs::path& program, const UserFolders& folders) {
    FileLocations where;
    where.program = program;
    where.installed = true;
    where.settingsFile =
        XdgFolder(folders.configHome, folders.home, ".config") / "lumivo" / "lumivo.ini";
    where.defaultTable =
        XdgFolder(folders.dataHome, folders.home, ".local/share") / "lumivo" / "lumivo.csv";
    where.helpPage =
        (program.parent_path() / LUMIVO_DATA_FROM_BINDIR / "lumivo.html").lexically_normal();
    // A portable folder copied to a read-only place still carries its own help page.
    fs::path beside = BesideProgram(program, ".html");
    // Both files are checked when this is called, so the installed page wins whenever it exists.
    if (!IsFile(where.helpPage) && IsFile(beside)) {
        where.helpPage = beside;
    }
    where.dialogFolder = folders.home;
    where.icon = kIconName;
    return where;
}

bool FolderWritable(const fs::path& folder) {
    // access checks against the real user ID, and a read-only mount fails with EROFS.
    return ::access(folder.c_str(), W_OK) == 0;
}

FileLocations LocateFiles(const fs::path& program) {
    // A program path without a folder has an empty parent, which access rejects, so such a program
    // counts as installed.
    if (FolderWritable(program.parent_path())) {
        return PortableLocations(program);
    }
    return InstalledLocations(program, UserFoldersFromEnvironment());
}

void CreateParentFolders(const fs::path& file) {
    std::vector<fs::path> missing;
    std::error_code ec;
    // Collects folders upward until one exists. Because root_path's parent is itself, the root
    // test ends the loop. For "/home/u/.config/lumivo/lumivo.ini" with ".config" missing, this
    // collects ".../lumivo" and then ".../.config".
    for (fs::path folder = file.parent_path(); !folder.empty() && !fs::exists(folder, ec);
         folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.root_path()) {
            break;
        }
    }
    // The folders are created from the top down, because mkdir makes no parents. The umask can
    // narrow 0700 further.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        ::mkdir(it->c_str(), 0700);
    }
}

}  // namespace lumivo
