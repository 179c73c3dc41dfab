/*
 * Holds the main window's tables and file state and runs the file workflows that change them
 * together: startup loading, loading and saving a table file, taking an edited table and
 * compacting. Reads and writes come before the working table, current file and caption are
 * changed, so a throw leaves those as they were. takeAsCurrentFile sets the current file, the
 * dialog folder and the caption name in one place.
 */
#include "table/main_window_state.h"

#include <string_view>
#include <system_error>

#include "platform/ascii_case.h"
#include "table/table_file.h"

namespace lumivo {

namespace fs = std::filesystem;

// The extension is the part of the file name from its last ".", compared in lower case.
bool HasCsvExtension(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    return AsciiLowerCase(std::string_view(name).substr(dot)) == ".csv";
}

void MainWindowState::startupLoad(const std::vector<std::string>& arguments,
                                  const FileLocations& where) {
    DefaultTablePath = where.defaultTable;
    const std::string argument = arguments.empty() ? std::string() : arguments.front();
    if (!argument.empty()) {
        CommandLinePath = fs::path(argument);
        // A name without the .csv extension is still read and taken as current; quitRequested only
        // asks the window to end at the first turn of the event loop.
        if (!HasCsvExtension(CommandLinePath)) {
            quitRequested = true;
        }
        ReadTableFile(StringGrid1, CommandLinePath, TableSource::RegularFileOnly);
        takeAsCurrentFile(CommandLinePath);
        return;
    }
    std::error_code ec;
    if (fs::is_regular_file(DefaultTablePath, ec)) {
        ReadTableFile(StringGrid1, DefaultTablePath, TableSource::RegularFileOnly);
    } else {
        StringGrid1 = StringGrid2;
    }
    // Both branches take the default path as the current file but leave captionFileName_ empty, so
    // the caption shows the title alone.
    CurrentFile = DefaultTablePath;
    // Beside the program in portable use; in installed use the home folder, not the hidden
    // data folder that holds the default table.
    LastFolder = where.dialogFolder / "";
    captionFileName_.reset();
}

void MainWindowState::loadTableFile(const fs::path& path, const std::function<void()>& showTable) {
    PersonTable table;
    ReadTableFile(table, path, TableSource::RegularFileOnly);
    StringGrid1 = table;
    showTable();
    Modified = false;
    takeAsCurrentFile(path);
}

void MainWindowState::takeEditedTable(const PersonTable& table,
                                      const std::function<void()>& showTable) {
    StringGrid1 = table;
    showTable();
    captionFileName_.reset();
}

void MainWindowState::compactTable(const PlainMessage& notify) {
    PersonCount = Compact(StringGrid1, StringGrid2, notify);
}

void MainWindowState::saveTableAs(const fs::path& path) {
    WriteTableFile(StringGrid1, path);
    Modified = false;
    takeAsCurrentFile(path);
}

void MainWindowState::saveAsDefault() {
    CreateParentFolders(DefaultTablePath);
    WriteTableFile(StringGrid1, DefaultTablePath);
    Modified = false;
    captionFileName_.reset();
}

const fs::path& MainWindowState::notificationTable() const {
    return CurrentFile.empty() ? DefaultTablePath : CurrentFile;
}

void MainWindowState::takeAsCurrentFile(const fs::path& path) {
    CurrentFile = path;
    // Appending an empty path adds the trailing separator LastFolder keeps: /home/u/t.csv gives
    // /home/u/.
    LastFolder = path.parent_path() / "";
    captionFileName_ = path.filename().string();
}

}  // namespace lumivo
