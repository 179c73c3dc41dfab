/*
 * Checks where the program keeps its settings, default table, help page, dialog folder and icon.
 * In portable use these sit beside the program; in installed use they go in XDG folders under the
 * user's home. LocateFiles chooses between the two by whether the program's folder can be written.
 * Other tests cover how CreateParentFolders sets folder permissions and how the state folder is
 * chosen from XDG_STATE_HOME or HOME. Each test works in its own temporary folder and puts back
 * any permission or environment variable it changes.
 */
#include "platform/files/file_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::TempFolder;
using testing::WriteBytes;

// Every path comes from the program's folder. Settings and help take the program's file name with
// a new extension, while the table name is lower case: "Lumivo" gives "Lumivo.ini", "Lumivo.html"
// and "lumivo.csv".
TEST(FileLocations, PortableKeepsEverythingBesideTheProgram) {
    TempFolder folder;
    const fs::path program = folder / "Lumivo";
    FileLocations where = PortableLocations(program);
    EXPECT_FALSE(where.installed);
    EXPECT_EQ(where.program, program);
    EXPECT_EQ(where.settingsFile, folder / "Lumivo.ini");
    EXPECT_EQ(where.defaultTable, folder / "lumivo.csv");
    EXPECT_EQ(where.helpPage, folder / "Lumivo.html");
    EXPECT_EQ(where.dialogFolder, folder.path());
    EXPECT_EQ(where.icon, "lumivo");  // no icon file beside it: the theme's icon

    // The icon file is looked for on each call, so once the svg exists the next result is its full
    // path instead of the theme name "lumivo".
    WriteBytes(folder / "Lumivo.svg", "<svg/>");
    EXPECT_EQ(PortableLocations(program).icon, (folder / "Lumivo.svg").string());
}

TEST(FileLocations, DefaultTableLowerCasesOnlyTheFileName) {
    // Only the last component is lowered and its extension replaced: "/Opt/Tools" keeps its
    // capitals, ".bin" is dropped, and the dot in the folder "v1.2" is left alone.
    EXPECT_EQ(DefaultTablePathFor("/Opt/Tools/LUMIVO"), fs::path("/Opt/Tools/lumivo.csv"));
    EXPECT_EQ(DefaultTablePathFor("/opt/v1.2/Lumivo.bin"), fs::path("/opt/v1.2/lumivo.csv"));
}

// The config and data folders are used with a "lumivo" subfolder only when absolute; an empty or
// relative one ("cfg", "./dat") falls back to .config or .local/share under the home folder.
TEST(FileLocations, InstalledUsesTheXdgFoldersOrTheirDefaults) {
    struct Case {
        const char* config;
        const char* data;
        const char* settings;
        const char* table;
    } cases[] = {
        {"/cfg", "/dat", "/cfg/lumivo/lumivo.ini", "/dat/lumivo/lumivo.csv"},
        {"", "", "/home/u/.config/lumivo/lumivo.ini", "/home/u/.local/share/lumivo/lumivo.csv"},
        {"cfg", "./dat", "/home/u/.config/lumivo/lumivo.ini",
         "/home/u/.local/share/lumivo/lumivo.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // The program path plays no part in the settings or table here; only the three UserFolders
        // values do.
        FileLocations where =
            InstalledLocations("/usr/bin/lumivo", UserFolders{"/home/u", c.config, c.data});
        EXPECT_TRUE(where.installed);
        EXPECT_EQ(where.settingsFile, fs::path(c.settings));
        EXPECT_EQ(where.defaultTable, fs::path(c.table));
        // The dialog folder is the home folder here, where portable use gives the program's own
        // folder.
        EXPECT_EQ(where.dialogFolder, fs::path("/home/u"));
        EXPECT_EQ(where.icon, "lumivo");
    }
}

// The help page is looked up in order: the installed share/lumivo copy, then the copy beside the
// program, then the installed path even though nothing is there.
TEST(FileLocations, InstalledHelpPageIsTheInstalledCopyElseTheOneBesideTheProgram) {
    TempFolder prefix;
    fs::create_directories(prefix / "bin");
    const fs::path program = prefix / "bin/lumivo";
    const UserFolders folders{"/home/u", "", ""};

    // Nothing there yet: the installed place all the same (the help command reports nothing).
    EXPECT_EQ(InstalledLocations(program, folders).helpPage, prefix / "share/lumivo/lumivo.html");

    WriteBytes(prefix / "bin/lumivo.html", "beside");
    EXPECT_EQ(InstalledLocations(program, folders).helpPage, prefix / "bin/lumivo.html");

    fs::create_directories(prefix / "share/lumivo");
    WriteBytes(prefix / "share/lumivo/lumivo.html", "installed");
    // Once the installed copy exists it wins, although the copy beside the program is still
    // present.
    EXPECT_EQ(InstalledLocations(program, folders).helpPage, prefix / "share/lumivo/lumivo.html");
}

TEST(FileLocations, AWritableProgramFolderMeansPortableUse) {
    TempFolder folder;
    EXPECT_TRUE(FolderWritable(folder.path()));
    EXPECT_FALSE(LocateFiles(folder / "lumivo").installed);
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(FolderWritable(folder / "missing"));
    if (::geteuid() != 0) {  // the permission bits do not stop root
        ::chmod(folder.path().c_str(), 0555);
        // After chmod 0555 the folder is read-only for this user, so LocateFiles switches to
        // installed use.
        EXPECT_FALSE(FolderWritable(folder.path()));
        EXPECT_TRUE(LocateFiles(folder / "lumivo").installed);
        ::chmod(folder.path().c_str(), 0755);
    }
}

TEST(FileLocations, CreateParentFoldersMakesPrivateFolders) {
    TempFolder folder;
    // Every missing folder above the file is made with mode 0700, but the file itself is not
    // created.
    CreateParentFolders(folder / "config/lumivo/lumivo.ini");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "config/lumivo").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(folder / "config/lumivo/lumivo.ini"));

    // An existing folder keeps its permissions.
    ::chmod((folder / "config").c_str(), 0750);
    // "config" already exists, so nothing new is made and its 0750 mode stays as it was.
    CreateParentFolders(folder / "config/x.ini");
    ASSERT_EQ(::stat((folder / "config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}

// XDG_STATE_HOME counts only when it is an absolute path. Unset, empty and relative values all
// fall back to HOME/.local/state, and so does "~/state", whose tilde is not expanded.
TEST(FileLocations, TheStateFolderIsInTheStateHomeWhenAbsoluteElseUnderHome) {
    struct Case {
        std::optional<std::string> stateHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/state", "/var/state/lumivo"},
        {std::nullopt, "/home/u/.local/state/lumivo"},
        {"", "/home/u/.local/state/lumivo"},
        {"relative/state", "/home/u/.local/state/lumivo"},
        {"~/state", "/home/u/.local/state/lumivo"},
    };
    // HOME is fixed so that every fallback path is known.
    const ScopedVariable home("HOME", "/home/u");
    for (const Case& c : cases) {
        // Each case sets its own value; nullopt unsets the variable, and the old value comes back
        // at the end of the iteration.
        const ScopedVariable stateHome("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(StateFolderFromEnvironment(), fs::path(c.expected))
            << c.stateHome.value_or("(unset)");
    }
}

}  // namespace
}  // namespace lumivo
