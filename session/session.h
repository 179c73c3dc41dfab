#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/day_serial.h"
#include "platform/files/file_locations.h"
#include "session/anniversary_document.h"
#include "session/session_view.h"
#include "session/table_file_stamps.h"
#include "table/person_table.h"
#include "table/table_text_encoding.h"

namespace lumivo {

// One run of the main window without its widgets: the working and sample tables, the reference
// date, the person shown and the day number picked for them, the table file in use, where the
// file dialogs start and whether the table was edited since it was last loaded or saved; and the
// anniversary list, the session's second document.
//
// Its intents are what the user does; each changes what the window shows (view()) and may leave
// plain messages for the user (takeMessages()). An intent that fails throws the error the user
// is to be shown, after changing what the failed step had already changed. The window asks its
// questions and file names itself and hands the answers in.
class Session {
  public:
    explicit Session(FileLocations where);

    // --- intents -------------------------------------------------------------------------------

    // The window's creation: the reference date today, the samples, the start-up load and the
    // person buttons. Fills the working table from the first command-line argument (taken as the
    // bytes given), else from the default table file when there is one, else from the samples.
    // Throws the reader's EFileError when the chosen file cannot be read (no persons then), or
    // the parser's error for a rejected birthday.
    void start(const std::vector<std::string>& arguments);

    // Reads path into a fresh table, so that a file that cannot be read (EFileError) changes
    // nothing; then takes it as the working table and lays out its persons (a rejected birthday
    // throws and ends the load there); last makes path the current file, unmodified.
    void loadTableFile(const std::filesystem::path& path);

    // Writes the working table to path; a failed write throws and changes nothing. Then path is
    // the current file, unmodified, and its folder the dialogs' start; leaves the confirmation.
    void saveTableAs(const std::filesystem::path& path);

    // Writes the working table to the default table file; a failed write throws and changes
    // nothing. In installed use its missing folders are made; in portable use the program's own
    // folder is never made again (moved or removed, the write fails). Leaves the confirmation;
    // then the table counts as unmodified and the caption shows the title alone; the current
    // file stays.
    void saveAsDefault();

    // Whether saving to path would replace a table file that another program has rewritten,
    // replaced or created since the window last read it there or saved it there (the current
    // file and the default one); the window asks before such a save.
    bool changedOnDisk(const std::filesystem::path& path) const;

    // The birthday settings dialog: the user edited its copy of the table (even if they cancel
    // it later), and the table it hands back on OK, laid out as a load does.
    void noteTableEdited();
    void takeEditedTable(const PersonTable& table);

    // Moves the reference date and lays the persons out again.
    void warpTo(DaySerial date);
    // The computer's date may have changed (midnight, a resume, the clock set). A reference date
    // that was today moves to the new today; the person shown keeps their birthday, step and the
    // day picked, with the day count, and the day field when it showed that count, for the new
    // date, as does an anniversary list not edited since it was made. A warped date stays, and
    // counts as today once today reaches it. True when the reference date moved.
    bool followToday();

    // The recovery of a session cut short (session_recovery.cpp): the working table's file
    // bytes while it holds unsaved edits (nullopt otherwise); and such bytes, kept by an earlier
    // run, taken back as an edit: unsaved, the title alone in the caption, no file written. A
    // rejected birthday throws as takeEditedTable does.
    std::optional<std::string> unsavedTableBytes() const;
    void takeRecoveredTable(std::string_view bytes);

    // Compacts the working table and lays out its person buttons; a rejected birthday throws
    // its parser error after its own button is laid out, and the display keeps its texts.
    void rebuildPersons();
    // The window's width changed: every person's button is laid out again, without the check.
    void relayOutPersons();

    // Shows the person of table row 1..5; a rejected birthday throws and changes nothing.
    void showPerson(int row);
    // The step of the arrows: item 0 = 100, 1 = 10, 2 = 1.
    void chooseStep(int itemIndex);
    // The user edits the day field (its text as code page 932).
    void typeDayText(std::string text);
    // An arrow (+1 up, -1 down): steps from the number the field shows, or from the day number
    // when the field shows none, stopping at 1 and 32767; shows the new day when it differs.
    void stepDayNumber(int direction);
    // Enter in the day field: the day the entry rule reads from the field, or a range message
    // and the day count.
    void enterDayText();
    // The anniversary list of the working table from the reference date (イベント作成); a
    // rejected birthday throws its parser error, the document's caption then set and its text
    // empty. The table file's name is proposed when the list is saved.
    void makeAnniversaryList();
    // An anniversary text kept by an earlier run, taken as an unsaved edit of the list.
    void takeRecoveredAnniversaryText(std::string_view bytes);

    // The pointer over the empty end button shows its caption; over the panel it goes again.
    void pointerOverEndButton();
    void pointerOverPanel();

    // --- what the window shows and reads ---------------------------------------------------------

    const SessionView& view() const { return view_; }
    // The anniversary list that the anniversary window shows, edits and saves.
    AnniversaryDocument& anniversaries() { return anniversaries_; }
    const AnniversaryDocument& anniversaries() const { return anniversaries_; }
    // The plain messages left for the user since the last call, in order, each with what the
    // window shows while it is up.
    std::vector<SessionMessage> takeMessages();

    const PersonTable& StringGrid1() const { return StringGrid1_; }  // the working table
    const PersonTable& StringGrid2() const { return StringGrid2_; }  // the sample table
    int PersonCount() const { return PersonCount_; }
    DaySerial CurrentDate() const { return CurrentDate_; }  // the reference date
    DaySerial Birthday() const { return Birthday_; }        // of the person shown last
    std::int32_t DaysLived() const { return DaysLived_; }
    bool Modified() const { return Modified_; }
    // The day number picked (1..32767) and the arrows' step.
    std::int32_t dayNumber() const { return dayNumber_; }
    int Increment() const { return Increment_; }

    const std::filesystem::path& CurrentFile() const { return CurrentFile_; }
    // Where the table file dialogs start, with a trailing separator.
    const std::filesystem::path& LastFolder() const { return LastFolder_; }
    const std::filesystem::path& DefaultTablePath() const { return where_.defaultTable; }
    // Where the program's files are (settings, default table, help page, first dialog folder).
    const FileLocations& files() const { return where_; }
    // The table file the log-in notification reads: the current file, else the default one.
    const std::filesystem::path& notificationTable() const;
    // The program is to end at the first turn of the event loop without the close question (a
    // command-line file without the ".csv" extension).
    bool endsAfterStart() const { return endsAfterStart_; }

  private:
    void startupLoad(const std::vector<std::string>& arguments);
    void takeAsCurrentFile(const std::filesystem::path& path);
    void noteEncoding(const std::filesystem::path& path, TableFileEncoding encoding);
    void layOutPersonButtons(int last);
    void resetDisplay();
    void showDayNumberDate();
    void resetDayNumberToDaysLived();
    void showReferenceDate();
    void showPersonOnNewDay();
    // A plain message, shown over the view as it stands now.
    void tell(std::string text);

    FileLocations where_;
    SessionView view_;
    AnniversaryDocument anniversaries_;
    std::vector<SessionMessage> messages_;

    PersonTable StringGrid1_;
    PersonTable StringGrid2_;
    int PersonCount_ = 0;
    DaySerial CurrentDate_ = 0;
    DaySerial Birthday_ = 0;
    std::int32_t DaysLived_ = 0;
    std::int32_t dayNumber_ = 1;
    int Increment_ = 10;
    bool Modified_ = false;
    std::filesystem::path CurrentFile_;
    std::filesystem::path LastFolder_;
    TableFileStamps stamps_;
    bool endsAfterStart_ = false;
};

}  // namespace lumivo
