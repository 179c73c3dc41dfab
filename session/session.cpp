/*
 * Carries out the main window's intents on the working table, the reference date and the
 * anniversary document. What the window shows goes into view_, and messages go into messages_.
 * Loads and saves note file stamps in stamps_ only after the read or write succeeds, and both end
 * in takeAsCurrentFile, which sets the current file, the dialog folder and the caption's file
 * name. followToday moves the reference date only while it is not warped, and passes the move on
 * to the anniversary document.
 */
#include "session/session.h"

#include <system_error>
#include <utility>

#include "calendar/date_format.h"
#include "calendar/date_warp.h"
#include "platform/text/cp932.h"
#include "session/table_file_name.h"
#include "table/table_file.h"

namespace lumivo {

namespace fs = std::filesystem;

Session::Session(FileLocations where)
    : where_(std::move(where)), anniversaries_(where_.dialogFolder, where_.installed) {}

std::vector<SessionMessage> Session::takeMessages() {
    return std::exchange(messages_, {});
}

void Session::tell(std::string text) {
    messages_.push_back({std::move(text), view_});
}

void Session::start(const std::vector<std::string>& arguments) {
    CurrentDate_ = Today();
    showReferenceDate();
    StringGrid1_.clear();
    // The samples are set before startupLoad, which copies them into the working table when no
    // default table file exists.
    StringGrid2_ = SampleTable();
    startupLoad(arguments);
    rebuildPersons();
    Modified_ = false;
}

void Session::startupLoad(const std::vector<std::string>& arguments) {
    const std::string argument = arguments.empty() ? std::string() : arguments.front();
    const FileStamp defaultStamp = StampOf(where_.defaultTable);
    // The default table's stamp is noted even when a command-line file is loaded, so changedOnDisk
    // covers both files.
    stamps_.noteDefault(where_.defaultTable, defaultStamp);
    if (!argument.empty()) {
        const fs::path file(argument);
        endsAfterStart_ = !HasCsvExtension(file);
        // The stamp is taken before the read but noted only once the read returns, so a failed
        // read leaves stamps_ as it was.
        const FileStamp stamp = StampOf(file);
        noteEncoding(file, ReadTableFile(StringGrid1_, file, TableSource::RegularFileOnly));
        stamps_.noteCurrent(file, stamp);
        takeAsCurrentFile(file);
        return;
    }
    stamps_.noteCurrent(where_.defaultTable, defaultStamp);
    std::error_code ec;
    // With an error_code, a path that cannot be checked counts as no file instead of throwing.
    if (fs::is_regular_file(where_.defaultTable, ec)) {
        noteEncoding(where_.defaultTable, ReadTableFile(StringGrid1_, where_.defaultTable,
                                                        TableSource::RegularFileOnly));
    } else {
        StringGrid1_ = StringGrid2_;
    }
    CurrentFile_ = where_.defaultTable;
    // Beside the program in portable use; in installed use the home folder, not the hidden
    // data folder that holds the default table.
    LastFolder_ = where_.dialogFolder / "";
    // The default table puts no file name in the caption, only the title.
    view_.captionFileName.reset();
}

void Session::loadTableFile(const fs::path& path) {
    PersonTable table;
    const FileStamp stamp = StampOf(path);
    const TableFileEncoding encoding = ReadTableFile(table, path, TableSource::RegularFileOnly);
    stamps_.noteCurrent(path, stamp);
    StringGrid1_ = table;
    noteEncoding(path, encoding);
    rebuildPersons();
    Modified_ = false;
    takeAsCurrentFile(path);
}

// A table file read as UTF-8 or UTF-16 is told, since every save writes it in Shift-JIS.
void Session::noteEncoding(const fs::path& path, TableFileEncoding encoding) {
    if (encoding != TableFileEncoding::ShiftJis) {
        tell(PathForMessage(path) + Sjis(" を ") + ReadAsNotice(encoding) +
             Sjis("。保存すると Shift-JIS で書き込みます。"));
    }
}

bool Session::changedOnDisk(const fs::path& path) const {
    return stamps_.changedAt(path);
}

void Session::saveTableAs(const fs::path& path) {
    static const std::string kSaved = Sjis(" に保存しました。");
    WriteTableFile(StringGrid1_, path);
    tell(PathForMessage(path) + kSaved);
    // The stamp is taken after the write, so the file just written counts as unchanged.
    stamps_.noteCurrent(path, StampOf(path));
    Modified_ = false;
    takeAsCurrentFile(path);
}

void Session::saveAsDefault() {
    static const std::string kDone = Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。");
    if (where_.installed) {
        CreateParentFolders(where_.defaultTable);
    }
    WriteTableFile(StringGrid1_, where_.defaultTable);
    tell(kDone);
    stamps_.noteDefault(where_.defaultTable, StampOf(where_.defaultTable));
    Modified_ = false;
    view_.captionFileName.reset();
}

void Session::noteTableEdited() {
    Modified_ = true;
}

void Session::takeEditedTable(const PersonTable& table) {
    StringGrid1_ = table;
    rebuildPersons();
    view_.captionFileName.reset();
}

void Session::warpTo(DaySerial date) {
    CurrentDate_ = date;
    // The date counts as warped whenever it is not today; followToday leaves a warped date where
    // it is.
    view_.warped = IsWarped(CurrentDate_, Today());
    showReferenceDate();
    rebuildPersons();
}

bool Session::followToday() {
    const DaySerial today = Today();
    // A warped date only rechecks whether today has reached it; once it has, the next call follows
    // today again.
    if (view_.warped) {
        view_.warped = IsWarped(CurrentDate_, today);
        return false;
    }
    if (!IsWarped(CurrentDate_, today)) {
        return false;
    }
    CurrentDate_ = today;
    showReferenceDate();
    if (view_.personShown) {
        showPersonOnNewDay();
    }
    anniversaries_.followReferenceDate(CurrentDate_);
    return true;
}

void Session::makeAnniversaryList() {
    anniversaries_.makeList(PersonsOf(StringGrid1_, PersonCount_), CurrentDate_, CurrentFile_);
}

void Session::takeRecoveredAnniversaryText(std::string_view bytes) {
    anniversaries_.takeRecoveredText(bytes, CurrentFile_);
}

void Session::showReferenceDate() {
    view_.referenceLine = FormatDate(ReferenceDatePattern(), CurrentDate_);
}

const fs::path& Session::notificationTable() const {
    // CurrentFile_ stays empty only when start's load threw before setting it.
    return CurrentFile_.empty() ? where_.defaultTable : CurrentFile_;
}

void Session::takeAsCurrentFile(const fs::path& path) {
    CurrentFile_ = path;
    // Appending "" adds a trailing separator, so a folder "C:/data" becomes "C:/data/".
    LastFolder_ = path.parent_path() / "";
    view_.captionFileName = path.filename().string();
}

}  // namespace lumivo
