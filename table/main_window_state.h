#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/birthday.h"
#include "calendar/day_serial.h"
#include "platform/file_locations.h"
#include "table/compact.h"
#include "table/person_table.h"

namespace lumivo {

// Whether the file name ends in ".csv", in any letter case: the one kind of file the main
// window takes from the command line or a drop.
bool HasCsvExtension(const std::filesystem::path& path);

// What the main window knows apart from its controls: the tables, the reference date, the
// person shown, the table file in use and where the file dialogs start, and the file workflows
// that move them together. The window shows what this holds and asks it to change.
class MainWindowState {
  public:
    PersonTable StringGrid1;  // the working table
    PersonTable StringGrid2;  // the sample table
    int PersonCount = 0;
    DaySerial CurrentDate = 0;  // the reference date

    // The person shown last and the day number picked for them.
    DaySerial Birthday = 0;
    std::int32_t DaysLived = 0;
    Age age;

    // The working table was edited since it was last loaded or saved.
    bool Modified = false;
    std::filesystem::path CurrentFile;
    std::filesystem::path LastFolder;  // where the table file dialogs start, with a trailing '/'
    std::filesystem::path DefaultTablePath;
    std::filesystem::path CommandLinePath;
    // The program is to end at the first turn of the event loop without the close question
    // (a command-line file without the ".csv" extension).
    bool quitRequested = false;

    // Fills the working table from the first command-line argument (taken as the bytes given),
    // else from the default table file when there is one, else from the samples. Throws the
    // reader's EFileError when the chosen file cannot be read: the working table, the current
    // file and the caption then stay as they were.
    void startupLoad(const std::vector<std::string>& arguments, const FileLocations& where);

    // Reads path into a fresh table, so that a file that cannot be read (EFileError) leaves
    // everything as it was. Then takes it as the working table and runs showTable (which lays
    // it out and may throw, ending the load there), and last takes path as the current file,
    // unmodified.
    void loadTableFile(const std::filesystem::path& path, const std::function<void()>& showTable);

    // Takes the table the settings dialog hands back, runs showTable as loadTableFile does,
    // then shows the title alone in the caption.
    void takeEditedTable(const PersonTable& table, const std::function<void()>& showTable);

    // Compacts the working table (Compact) and sets PersonCount.
    void compactTable(const PlainMessage& notify);

    // Writes the working table to path; a failed write throws and changes nothing. Then path is
    // the current file, unmodified, and its folder the dialogs' start.
    void saveTableAs(const std::filesystem::path& path);

    // Writes the working table to the default table file, creating its folders; a failed write
    // throws and changes nothing. Then the table counts as unmodified and the caption shows the
    // title alone; the current file stays.
    void saveAsDefault();

    // The table file the log-in notification reads: the current file, else the default one.
    const std::filesystem::path& notificationTable() const;

    // The file name (as the system's bytes) the caption shows before the title, or none when
    // it shows the title alone.
    const std::optional<std::string>& captionFileName() const { return captionFileName_; }

  private:
    void takeAsCurrentFile(const std::filesystem::path& path);

    std::optional<std::string> captionFileName_;
};

}  // namespace lumivo
