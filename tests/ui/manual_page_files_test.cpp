// The manual pages' FILES sections name exactly the files the program keeps: each path there is
// one the program writes (or, for the help page, reads), and each such file is named there. The
// program's own functions say where its files go, with the XDG folders set to stand-ins.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "lifecycle/recovery_store.h"
#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/notify_entry.h"
#include "platform/desktop/reminder_files.h"
#include "platform/desktop/xdg_folders.h"
#include "platform/files/file_locations.h"
#include "tests/ui/xdg_sandbox.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// The sources' root, from this file's name as the compiler was given it (relative to the build
// folder, where the compiler runs).
fs::path SourceDir() {
    fs::path file = __FILE__;
    if (file.is_relative()) {
        file = fs::path(LUMIVO_BUILD_DIR) / file;
    }
    return file.lexically_normal().parent_path().parent_path().parent_path();
}

// Stand-ins for the variables, as absolute folders so that the program takes them as set.
const std::pair<const char*, const char*> kVariables[] = {
    {"$XDG_CONFIG_HOME", "/XDG_CONFIG_HOME"},
    {"$XDG_DATA_HOME", "/XDG_DATA_HOME"},
    {"$XDG_STATE_HOME", "/XDG_STATE_HOME"},
};

std::string Unescaped(std::string text) {
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
        text.erase(at, 1);
    }
    for (const auto& [name, value] : kVariables) {
        if (text.starts_with(name)) {
            text = value + text.substr(std::string(name).size());
        }
    }
    return text;
}

// The first word of each tagged paragraph (.TP, then .I or .IR) of the page's FILES section.
std::set<std::string> FilesNamedIn(const fs::path& page) {
    std::ifstream in(page);
    std::set<std::string> named;
    std::string line;
    bool inFiles = false;
    bool tag = false;
    while (std::getline(in, line)) {
        if (line.starts_with(".SH")) {
            inFiles = line == ".SH FILES";
        } else if (inFiles && tag && (line.starts_with(".I ") || line.starts_with(".IR "))) {
            std::istringstream words(line.substr(line.find(' ') + 1));
            std::string first;
            words >> first;
            named.insert(Unescaped(first));
        }
        tag = line == ".TP";
    }
    return named;
}

TEST(ManualPageFiles, TheFilesSectionsNameTheFilesTheProgramKeeps) {
    XdgSandbox sandbox;
    for (const auto& [name, value] : kVariables) {
        sandbox.Set(name + 1, std::string(value));
    }
    const fs::path program = "/usr/bin/lumivo";
    const FileLocations portable = PortableLocations(program);
    const FileLocations installed = InstalledLocations(program, UserFoldersFromEnvironment());
    const RecoveryStore recovery(StateFolderFromEnvironment(), program, NewRecoveryRun());
    const ReminderFolders reminders = UserReminderFolders();
    const std::set<std::string> kept = {
        // Portable use: beside the program, named after it.
        portable.settingsFile.filename(),
        portable.defaultTable.filename(),
        portable.helpPage.filename(),
        installed.settingsFile,
        installed.defaultTable,
        installed.helpPage,
        // The shortcuts, in whichever folder they go.
        DesktopEntryPath(ShortcutFolderPath(ShortcutFolder::Desktop)).filename(),
        ApplicationEntryPath(ShortcutFolderPath(ShortcutFolder::Applications)),
        NotifyEntryPath(reminders.autostart),
        ReminderTimerPath(reminders),
        ReminderServicePath(reminders),
        ReminderTimerLinkPath(reminders),
        recovery.path(RecoveryItem::Table),
        recovery.path(RecoveryItem::AnniversaryText),
    };

    std::set<std::string> named;
    for (const char* page : {"lumivo.1", "lumivo-days.1"}) {
        named.merge(FilesNamedIn(SourceDir() / "dist/man" / page));
    }
    // The recovery files are one pair per run, so the page names them by a pattern.
    std::set<std::string> matched;
    for (const std::string& name : named) {
        for (const std::string& file : kept) {
            if (fnmatch(name.c_str(), file.c_str(), FNM_PATHNAME) == 0) {
                matched.insert(file);
            }
        }
    }
    EXPECT_EQ(matched, kept);
    EXPECT_EQ(named.size(), kept.size());
}

}  // namespace
}  // namespace lumivo::testing
