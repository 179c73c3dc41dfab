/*
 * Checks MainWindowState's file workflows: startup loading from a command-line file, the default
 * table or the sample table in StringGrid2, loading a file through a show callback, Save As,
 * saving as the default table and taking an edited table. Each test works inside a TempFolder
 * whose data and home subfolders FileLocations names as the default table's folder and the dialog
 * folder. FileFields takes a snapshot of every field a workflow may change, so a failing call can
 * be shown to leave all of them as they were. HasCsvExtension is checked on its own.
 */
#include "table/main_window_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "platform/app_error.h"
#include "table/table_file.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A header in row 0 and one person in row 1, so tests tell tables apart by the name in row 1.
PersonTable OnePerson(const std::string& name) {
    PersonTable table;
    table.setCell(0, PersonTable::kName, "Name");
    table.setCell(1, PersonTable::kName, name);
    table.setCell(1, PersonTable::kBirthday, "1990/5/22");
    return table;
}

// What a file workflow may change, to show that a failed one changed none of it.
auto FileFields(const MainWindowState& state) {
    // A tuple lets a single EXPECT_EQ compare the whole snapshot.
    return std::tuple(state.StringGrid1, state.Modified, state.CurrentFile, state.LastFolder,
                      state.captionFileName(), state.quitRequested);
}

class MainWindowStateTest : public ::testing::Test {
  protected:
    // The default table itself is not written here; tests that need it write data/lumivo.csv.
    // StringGrid2 holds the samples startup falls back on.
    MainWindowStateTest() {
        fs::create_directories(folder_ / "data");
        fs::create_directories(folder_ / "home");
        where_.defaultTable = folder_ / "data" / "lumivo.csv";
        where_.dialogFolder = folder_ / "home";
        state_.StringGrid2 = OnePerson("Sample");
    }

    fs::path WriteTable(const std::string& fileName, const std::string& person) {
        const fs::path path = folder_ / fileName;
        // Written with TableFileBytes, the same bytes the program saves.
        WriteBytes(path, TableFileBytes(OnePerson(person)));
        return path;
    }

    // A file's table as the reader gives it back (empty cells come back blank).
    static PersonTable ReadBack(const fs::path& path) {
        PersonTable table;
        // Expected tables go through the same reader as loaded ones, so cells that come back blank
        // compare equal.
        ReadTableFile(table, path);
        return table;
    }

    TempFolder folder_;
    FileLocations where_;
    MainWindowState state_;
};

TEST_F(MainWindowStateTest, StartupLoadsTheCommandLineFileElseTheDefaultTableElseTheSamples) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        bool defaultTableExists;
        const char* loaded;
        bool fromCommandLine;
        bool quit;
    };
    const Case cases[] = {
        {"a command-line table", {"family.CSV"}, true, "Family", true, false},
        {"a command-line file that is no table file", {"family.txt"}, true, "Family", true, true},
        {"no argument", {}, true, "Default", false, false},
        {"an empty argument", {""}, true, "Default", false, false},
        {"no argument and no default table", {}, false, "Sample", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh folder without a default table, then writes only the files
        // it needs.
        fs::remove_all(folder_.path());
        fs::create_directories(folder_ / "data");
        WriteTable("family.CSV", "Family");
        // The .txt file holds a valid table: it is still loaded, but quitRequested is set.
        WriteTable("family.txt", "Family");
        if (c.defaultTableExists) {
            WriteTable("data/lumivo.csv", "Default");
        }
        MainWindowState state;
        state.StringGrid2 = OnePerson("Sample");
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            // An empty argument stays empty instead of becoming the folder's path, so it counts as
            // no argument.
            arguments.push_back(argument.empty() ? argument : (folder_ / argument).string());
        }

        state.startupLoad(arguments, where_);

        EXPECT_EQ(state.StringGrid1.cell(1, PersonTable::kName), c.loaded);
        EXPECT_EQ(state.DefaultTablePath, where_.defaultTable);
        EXPECT_EQ(state.quitRequested, c.quit);
        if (c.fromCommandLine) {
            const fs::path file = folder_ / c.arguments.front();
            EXPECT_EQ(state.CommandLinePath, file);
            EXPECT_EQ(state.CurrentFile, file);
            // LastFolder is the file's folder with a trailing separator, made here by appending an
            // empty name.
            EXPECT_EQ(state.LastFolder, folder_.path() / "");
            EXPECT_EQ(state.captionFileName(), c.arguments.front());
        } else {
            EXPECT_EQ(state.CurrentFile, where_.defaultTable);
            EXPECT_EQ(state.LastFolder, where_.dialogFolder / "");
            EXPECT_EQ(state.captionFileName(), std::nullopt);
        }
    }
}

TEST_F(MainWindowStateTest, AStartupFileThatCannotBeReadLeavesTheTableAndTheCurrentFileEmpty) {
    WriteTable("data/lumivo.csv", "Default");
    const fs::path missing = folder_ / "missing.csv";

    // The missing file throws EFileError, yet CommandLinePath still records it.
    EXPECT_THROW(state_.startupLoad({missing.string()}, where_), EFileError);

    EXPECT_EQ(state_.StringGrid1, PersonTable());
    EXPECT_EQ(state_.CommandLinePath, missing);
    EXPECT_EQ(state_.CurrentFile, fs::path());
    EXPECT_EQ(state_.captionFileName(), std::nullopt);
    // The log-in notification then reads the default table.
    EXPECT_EQ(state_.notificationTable(), where_.defaultTable);
}

TEST_F(MainWindowStateTest, LoadingTakesTheTableShowsItThenMakesTheFileCurrentAndUnmodified) {
    state_.startupLoad({}, where_);
    state_.Modified = true;
    // A left-over name in row 3; the file loaded below has only two rows.
    state_.StringGrid1.setCell(3, PersonTable::kName, "Left over");
    // Two lines: the rows below them are empty in the loaded table, not left over.
    const fs::path file = folder_ / "other.csv";
    WriteBytes(file, "Name\r\nOther,,1990/5/22,\r\n");
    int shown = 0;

    // The callback already sees the whole new table in StringGrid1, with row 3 empty.
    state_.loadTableFile(file, [&] {
        ++shown;
        EXPECT_EQ(state_.StringGrid1, ReadBack(file));
        EXPECT_EQ(state_.StringGrid1.cell(3, PersonTable::kName), "");
    });

    // Only after the table was shown do Modified, CurrentFile, LastFolder and the caption change.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(state_.Modified);
    EXPECT_EQ(state_.CurrentFile, file);
    EXPECT_EQ(state_.LastFolder, folder_.path() / "");
    EXPECT_EQ(state_.captionFileName(), "other.csv");
    EXPECT_EQ(state_.notificationTable(), file);
}

TEST_F(MainWindowStateTest, AFileThatCannotBeReadChangesNothing) {
    state_.startupLoad({WriteTable("first.csv", "First").string()}, where_);
    state_.Modified = true;
    // A folder named like a table file fails to load just as a missing file does.
    fs::create_directories(folder_ / "folder.csv");
    const auto before = FileFields(state_);

    for (const fs::path& path : {folder_ / "missing.csv", folder_ / "folder.csv"}) {
        SCOPED_TRACE(path.filename().string());
        bool shown = false;
        // When reading fails, the show callback never runs.
        EXPECT_THROW(state_.loadTableFile(path, [&] { shown = true; }), EFileError);
        EXPECT_FALSE(shown);
        EXPECT_EQ(FileFields(state_), before);
    }
}

TEST_F(MainWindowStateTest, ATableThatFailsToShowIsKeptButTheFileDoesNotBecomeCurrent) {
    const fs::path first = WriteTable("first.csv", "First");
    state_.startupLoad({first.string()}, where_);
    state_.Modified = true;

    const fs::path bad = WriteTable("bad.csv", "Bad");

    // An exception from the show callback passes out of loadTableFile.
    EXPECT_THROW(state_.loadTableFile(bad, [] { throw std::runtime_error("rejected birthday"); }),
                 std::runtime_error);

    // The new table stays in StringGrid1, but Modified and the current file and caption keep their
    // earlier values.
    EXPECT_EQ(state_.StringGrid1, ReadBack(bad));
    EXPECT_TRUE(state_.Modified);
    EXPECT_EQ(state_.CurrentFile, first);
    EXPECT_EQ(state_.captionFileName(), "first.csv");
}

TEST_F(MainWindowStateTest, SaveAsWritesTheTableAndMakesTheFileCurrentAndUnmodified) {
    state_.startupLoad({}, where_);
    state_.StringGrid1 = OnePerson("Edited");
    state_.Modified = true;
    fs::create_directories(folder_ / "saved");
    const fs::path target = folder_ / "saved" / "edited.csv";

    state_.saveTableAs(target);

    // The saved bytes equal TableFileBytes of the same table.
    EXPECT_EQ(ReadBytes(target), TableFileBytes(OnePerson("Edited")));
    EXPECT_FALSE(state_.Modified);
    EXPECT_EQ(state_.CurrentFile, target);
    EXPECT_EQ(state_.LastFolder, folder_ / "saved" / "");
    EXPECT_EQ(state_.captionFileName(), "edited.csv");
}

TEST_F(MainWindowStateTest, AFailedSaveAsChangesNothing) {
    state_.startupLoad({}, where_);
    state_.Modified = true;
    const auto before = FileFields(state_);

    // The target's parent folder does not exist, so saving throws EFileError and the snapshot is
    // unchanged.
    EXPECT_THROW(state_.saveTableAs(folder_ / "no such folder" / "x.csv"), EFileError);

    EXPECT_EQ(FileFields(state_), before);
}

TEST_F(MainWindowStateTest, SaveAsDefaultCreatesItsFolderAndKeepsTheCurrentFile) {
    // Two folder levels above the default table do not exist yet; saveAsDefault creates them.
    where_.defaultTable = folder_ / "new" / "lumivo" / "lumivo.csv";
    const fs::path file = WriteTable("family.csv", "Family");
    state_.startupLoad({file.string()}, where_);
    state_.Modified = true;

    state_.saveAsDefault();

    EXPECT_EQ(ReadBack(where_.defaultTable), ReadBack(file));
    EXPECT_FALSE(state_.Modified);
    EXPECT_EQ(state_.CurrentFile, file);
    // CurrentFile stays the family file, while the caption drops the file name.
    EXPECT_EQ(state_.captionFileName(), std::nullopt);
}

TEST_F(MainWindowStateTest, AnEditedTableIsShownAndTheCaptionDropsTheFileName) {
    state_.startupLoad({WriteTable("family.csv", "Family").string()}, where_);
    state_.Modified = true;
    int shown = 0;

    // The show callback runs once and Modified stays true, since the edits are not saved yet.
    state_.takeEditedTable(OnePerson("Edited"), [&] { ++shown; });

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(state_.StringGrid1, OnePerson("Edited"));
    EXPECT_TRUE(state_.Modified) << "still to be saved";
    EXPECT_EQ(state_.captionFileName(), std::nullopt);
}

TEST(HasCsvExtension, TakesTheLastExtensionOfTheFileNameInAnyCase) {
    EXPECT_TRUE(HasCsvExtension("a.csv"));
    EXPECT_TRUE(HasCsvExtension("folder/A.CSV"));
    // Only the last extension counts, in any letter case; a bare "csv" has no extension, and
    // ".csv" on a folder part does not count.
    EXPECT_TRUE(HasCsvExtension("list.txt.Csv"));
    EXPECT_FALSE(HasCsvExtension("a.csv.txt"));
    EXPECT_FALSE(HasCsvExtension("csv"));
    EXPECT_FALSE(HasCsvExtension("tables.csv/a"));
}

}  // namespace
}  // namespace lumivo
