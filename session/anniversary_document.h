#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/day_serial.h"
#include "calendar/icalendar.h"
#include "session/anniversary_text.h"

namespace lumivo {

// The anniversary window's document, without its widgets: the coming year's anniversaries as
// text, made from the persons at a reference date or recovered from an earlier run, the user's
// edits of that text, whether it was edited since it was made, and its saves as a text file or
// as a calendar file. The window draws the caption and the text and hands the user's actions in.
class AnniversaryDocument {
  public:
    // Saves start in saveFolder; with followSaves, each later one starts in the folder of the
    // file saved last.
    AnniversaryDocument(std::filesystem::path saveFolder, bool followSaves);

    // --- intents -------------------------------------------------------------------------------

    // The list of the 366 days from currentDate: the caption names the date, the text is the
    // list's lines, not edited. tableFile's name (without extension) follows the date in the
    // file names proposed for saves. A rejected birthday throws its EConvertError with the
    // caption set, the text empty and no list to save as a calendar.
    void makeList(std::vector<AnniversaryPerson> persons, DaySerial currentDate,
                  std::filesystem::path tableFile);
    // The reference date moved: a list not edited since it was made is made again for
    // currentDate. An edited list and a recovered text stay as they are.
    void followReferenceDate(DaySerial currentDate);
    // Text kept from an earlier run (code page 932 with CR LF, as unsavedBytes gives it), taken
    // as an edit not saved yet. It belongs to no list: there is nothing to save as a calendar.
    void takeRecoveredText(std::string_view bytes, std::filesystem::path tableFile);
    // The user changed the text; utf8 is the whole text now.
    void edit(std::string utf8);
    // The user answered the close question and the window closes: the text counts as not
    // edited from here on (nothing to ask about, nothing to keep at a session's end).
    void closeAnswered();

    // Writes the text as code page 932 with CR LF line ends to path (characters without a form
    // become "?"). Throws EFileError when the file cannot be written; the old file stays then.
    // The text stays marked as edited: only the close question settles it.
    void saveText(const std::filesystem::path& path);
    // Writes the list (as made, not as edited) as an iCalendar file; for a person born on
    // 29 February it holds a birthday on 28 February of common years, as the reminders give it.
    // Only a document with a list (hasList) has one to write: otherwise nothing is written.
    // Every event carries the alarms given. Throws EFileError when the file cannot be written.
    void saveCalendar(const std::filesystem::path& path, const CalendarAlarms& alarms);

    // --- what the window shows and reads -------------------------------------------------------

    const std::string& caption() const { return caption_; }  // code page 932
    const std::string& text() const { return text_; }        // UTF-8, lines ended by "\n"
    // Changes whenever the document replaces its text (a list made, a text recovered), not
    // when the user edits it: the window draws the text only then, keeping the user's caret.
    std::uint64_t textVersion() const { return textVersion_; }
    bool modified() const { return modified_; }
    bool hasList() const { return listed_; }
    // The characters of the text that a save writes as "?".
    std::vector<LostCharacter> lostCharacters() const;
    // The text as its save writes it while it holds edits not settled; nothing otherwise.
    std::optional<std::string> unsavedBytes() const;

    // Where the next save's dialog starts, and the name it proposes: the computer's date (not
    // the reference date) and the table file's name, "20041018lumivo".
    const std::filesystem::path& saveFolder() const { return saveFolder_; }
    std::string proposedFileName() const;

  private:
    std::string textAsSaved() const;
    void replaceText(std::string utf8, bool edited);
    void noteSavedIn(const std::filesystem::path& path);

    std::filesystem::path saveFolder_;
    bool followSaves_ = false;
    std::filesystem::path tableFile_;

    std::string caption_;
    std::string text_;
    std::uint64_t textVersion_ = 0;
    bool modified_ = false;

    // What the list was made from, for the calendar file and for following the reference date.
    bool listed_ = false;
    std::vector<AnniversaryPerson> persons_;
    DaySerial listDate_ = 0;
};

}  // namespace lumivo
