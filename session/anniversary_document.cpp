/*
 * Keeps the anniversary window's text and decides what each save writes. makeList and
 * takeRecoveredText replace the text through replaceText, which bumps textVersion_; edit changes
 * the text without a bump. modified_ records whether the text holds edits not yet settled. The
 * text stays UTF-8 with LF line ends, and only textAsSaved turns it into code page 932 with CR LF.
 * The calendar save rebuilds its events from persons_ and listDate_, which only makeList sets and
 * listed_ guards.
 */
#include "session/anniversary_document.h"

#include <utility>

#include "calendar/calendar_anniversaries.h"
#include "calendar/date_format.h"
#include "calendar/icalendar.h"
#include "platform/files/atomic_save.h"
#include "platform/text/cp932.h"
#include "platform/time/utc_clock.h"

namespace lumivo {

namespace fs = std::filesystem;

AnniversaryDocument::AnniversaryDocument(fs::path saveFolder, bool followSaves)
    : saveFolder_(std::move(saveFolder)), followSaves_(followSaves) {}

void AnniversaryDocument::makeList(std::vector<AnniversaryPerson> persons, DaySerial currentDate,
                                   fs::path tableFile) {
    static const std::string kCaptionHead = Sjis("イベント表示 - ");
    static const std::string kCaptionTail = Sjis("から１年間");
    caption_ = kCaptionHead + FormatDate(AnniversaryDatePattern(), currentDate) + kCaptionTail;
    tableFile_ = std::move(tableFile);
    listed_ = false;  // a rejected birthday leaves nothing to save as a calendar either
    persons_.clear();
    // The text is cleared before Anniversaries runs, so a throwing birthday leaves the new
    // caption, an empty text and listed_ false.
    replaceText({}, false);

    const std::vector<Anniversary> list = Anniversaries(persons, currentDate);
    replaceText(AnniversaryListText(list, persons), false);
    persons_ = std::move(persons);
    listDate_ = currentDate;
    listed_ = true;
}

void AnniversaryDocument::followReferenceDate(DaySerial currentDate) {
    if (listed_ && !modified_) {
        // persons_ is copied into makeList's by-value parameter before makeList clears persons_,
        // so the list is remade from the same persons.
        makeList(persons_, currentDate, tableFile_);
    }
}

void AnniversaryDocument::takeRecoveredText(std::string_view bytes, fs::path tableFile) {
    static const std::string kCaption = Sjis("イベント表示 - 復元したイベント表");
    caption_ = kCaption;
    tableFile_ = std::move(tableFile);
    // The text no longer belongs to a list: a calendar file of it would hold stale events.
    listed_ = false;
    persons_.clear();
    std::string text;
    for (const char c : Cp932ToUtf8(bytes)) {
        // Each CR LF pair becomes one LF, so "a\r\nb" becomes "a\nb"; a CR not followed by LF is
        // kept.
        if (c == '\n' && !text.empty() && text.back() == '\r') {
            text.back() = '\n';
        } else {
            text += c;
        }
    }
    replaceText(std::move(text), true);
}

void AnniversaryDocument::edit(std::string utf8) {
    text_ = std::move(utf8);
    modified_ = true;
}

void AnniversaryDocument::closeAnswered() {
    modified_ = false;
}

void AnniversaryDocument::replaceText(std::string utf8, bool edited) {
    text_ = std::move(utf8);
    modified_ = edited;
    ++textVersion_;
}

std::vector<LostCharacter> AnniversaryDocument::lostCharacters() const {
    return CharactersWithoutCp932Form(text_);
}

std::string AnniversaryDocument::textAsSaved() const {
    std::string crLf;
    // Reserves about one extra byte per 16 for the CRs added before each LF.
    crLf.reserve(text_.size() + text_.size() / 16);
    for (const char c : text_) {
        if (c == '\n') {
            crLf += '\r';
        }
        crLf += c;
    }
    return Utf8ToCp932(crLf);
}

std::optional<std::string> AnniversaryDocument::unsavedBytes() const {
    if (!modified_) {
        return std::nullopt;
    }
    return textAsSaved();
}

void AnniversaryDocument::saveText(const fs::path& path) {
    SaveFileOrThrow(path, textAsSaved());
    noteSavedIn(path);
}

void AnniversaryDocument::saveCalendar(const fs::path& path, const CalendarAlarms& alarms) {
    if (!listed_) {
        return;
    }
    // Built from persons_ and listDate_, so the user's edits to the text never reach the calendar
    // file.
    const std::vector<Anniversary> list =
        CalendarAnniversaries(persons_, listDate_, kAnniversaryDays);
    SaveFileOrThrow(path, ICalendarText(list, persons_, UtcNow(), alarms));
    noteSavedIn(path);
}

void AnniversaryDocument::noteSavedIn(const fs::path& path) {
    // Without followSaves, every dialog keeps starting in the constructor's folder.
    if (followSaves_) {
        saveFolder_ = path.parent_path();
    }
}

std::string AnniversaryDocument::proposedFileName() const {
    return FormatDate(FileNameDatePattern(), Today()) + Utf8ToCp932(tableFile_.stem().string());
}

}  // namespace lumivo
