#include "session/anniversary_document.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "platform/time/utc_clock.h"
#include "tests/support/date_texts.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

const std::vector<AnniversaryPerson> kTaro = {{Sjis("太郎くん"), "1990/5/22"}};

// 太郎くん, born 1990-05-22, over the year from 2005-01-01.
constexpr const char* kTaroYear =
    "2005/03/03(木) 太郎くん 5,400日め\n"
    "2005/05/22(日) 太郎くん 5,480日め 15才誕生日\n"
    "2005/06/11(土) 太郎くん 5,500日め\n"
    "2005/09/19(月) 太郎くん 5,600日め\n"
    "2005/12/28(水) 太郎くん 5,700日め\n";

// A UTF-8 text as a save writes it: code page 932, CR LF.
std::string Saved(std::string_view utf8) {
    std::string crLf;
    for (const char c : utf8) {
        if (c == '\n') {
            crLf += '\r';
        }
        crLf += c;
    }
    return Sjis(crLf);
}

class AnniversaryDocumentTest : public ::testing::Test {
  protected:
    AnniversaryDocumentTest() { testing::InstallJapaneseDateTexts(); }

    void MakeTaroList() {
        document_.makeList(kTaro, EncodeDay(2005, 1, 1), "/home/user/family.csv");
    }

    testing::FixedToday today_{CivilDate{2004, 10, 18}};
    TempFolder folder_;
    AnniversaryDocument document_{folder_.path(), false};
};

TEST_F(AnniversaryDocumentTest, AListIsItsDatedCaptionAndLinesUnedited) {
    MakeTaroList();
    EXPECT_EQ(Cp932ToUtf8(document_.caption()), "イベント表示 - 2005/01/01(土) から１年間");
    EXPECT_EQ(document_.text(), kTaroYear);
    EXPECT_FALSE(document_.modified());
    EXPECT_EQ(document_.unsavedBytes(), std::nullopt);
    EXPECT_TRUE(document_.hasList());
    EXPECT_EQ(document_.proposedFileName(), "20041018family");  // today, not the list's date

    // A rejected birthday: the new caption, no text, and no list left to export.
    const std::uint64_t version = document_.textVersion();
    EXPECT_THROW(
        document_.makeList({{Sjis("花子"), "1990/13/1"}}, EncodeDay(2006, 1, 1), "family.csv"),
        EConvertError);
    EXPECT_EQ(Cp932ToUtf8(document_.caption()), "イベント表示 - 2006/01/01(日) から１年間");
    EXPECT_EQ(document_.text(), "");
    EXPECT_NE(document_.textVersion(), version) << "the emptied text is to be drawn";
    EXPECT_FALSE(document_.hasList());
    document_.saveCalendar(folder_ / "list.ics", {});
    EXPECT_TRUE(folder_.entries().empty());
}

// The reference date moves (midnight): only a list nobody edited follows it. The user's edits,
// and a text recovered from an earlier run, stay as they are; so does what was drawn.
TEST_F(AnniversaryDocumentTest, OnlyAnUneditedListFollowsTheReferenceDate) {
    const struct Case {
        const char* what;
        std::function<void(AnniversaryDocument&)> before;
        bool follows;
    } cases[] = {
        {"as made", [](AnniversaryDocument&) {}, true},
        {"edited", [](AnniversaryDocument& d) { d.edit(d.text() + "memo"); }, false},
        {"edited, then the close answered",
         [](AnniversaryDocument& d) {
             d.edit("memo");
             d.closeAnswered();
         },
         true},
        {"recovered", [](AnniversaryDocument& d) { d.takeRecoveredText("memo\r\n", "x.csv"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTaroList();
        c.before(document_);
        const std::string caption = document_.caption();
        const std::string text = document_.text();
        const std::uint64_t version = document_.textVersion();

        document_.followReferenceDate(EncodeDay(2005, 1, 2));

        EXPECT_EQ(document_.textVersion() != version, c.follows);
        if (c.follows) {
            EXPECT_EQ(Cp932ToUtf8(document_.caption()), "イベント表示 - 2005/01/02(日) から１年間");
            EXPECT_EQ(document_.text(), kTaroYear);  // 2006/01/01 holds nothing for 太郎くん
            EXPECT_FALSE(document_.modified());
        } else {
            EXPECT_EQ(document_.caption(), caption);
            EXPECT_EQ(document_.text(), text);
            EXPECT_TRUE(document_.modified());
        }
    }
}

// What a session's end keeps: the edited text as its save would write it, until the close
// question settles it; a kept text comes back as the same bytes, unsaved.
TEST_F(AnniversaryDocumentTest, UnsavedBytesAreTheEditedTextAsSavedUntilTheCloseIsAnswered) {
    MakeTaroList();
    document_.edit(std::string(kTaroYear) + "メモ 😀 〜");
    const std::string kept = Saved(std::string(kTaroYear) + "メモ ? ～");
    EXPECT_EQ(document_.unsavedBytes(), kept);

    // A save does not settle it: the close still asks, and a session's end still keeps it.
    document_.saveText(folder_ / "list.txt");
    EXPECT_EQ(ReadBytes(folder_ / "list.txt"), kept);
    EXPECT_EQ(document_.unsavedBytes(), kept);
    document_.closeAnswered();
    EXPECT_EQ(document_.unsavedBytes(), std::nullopt);

    AnniversaryDocument next(folder_.path(), false);
    next.takeRecoveredText(kept, "/home/user/family.csv");
    EXPECT_EQ(Cp932ToUtf8(next.caption()), "イベント表示 - 復元したイベント表");
    EXPECT_EQ(next.text(), std::string(kTaroYear) + "メモ ? ～");
    EXPECT_TRUE(next.modified());
    EXPECT_EQ(next.unsavedBytes(), kept);
    EXPECT_FALSE(next.hasList());
    next.saveCalendar(folder_ / "list.ics", {});
    EXPECT_FALSE(fs::exists(folder_ / "list.ics"));
}

TEST_F(AnniversaryDocumentTest, AFailedSaveThrowsAndLeavesTheOldFile) {
    MakeTaroList();
    WriteBytes(folder_ / "old.txt", "old contents");
    WriteBytes(folder_ / "occupied", "");
    EXPECT_THROW(document_.saveText(folder_ / "occupied" / "list.txt"), EFileError);
    {
        const testing::FileSizeLimit full(10);
        EXPECT_THROW(document_.saveText(folder_ / "old.txt"), EFileError);
        EXPECT_THROW(document_.saveCalendar(folder_ / "old.txt", {}), EFileError);
    }
    EXPECT_EQ(ReadBytes(folder_ / "old.txt"), "old contents");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"occupied", "old.txt"}));
    EXPECT_EQ(document_.saveFolder(), folder_.path()) << "no save went through";
}

// Portable use starts every save in the same folder; installed use follows the file saved last,
// whether text or calendar.
TEST_F(AnniversaryDocumentTest, SavesStartWhereTheLastSaveWentOnlyWhenFollowing) {
    fs::create_directories(folder_ / "texts");
    fs::create_directories(folder_ / "calendars");
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow);
        AnniversaryDocument document(folder_.path(), follow);
        document.makeList(kTaro, EncodeDay(2005, 1, 1), "family.csv");
        document.saveText(folder_ / "texts" / "list.txt");
        EXPECT_EQ(document.saveFolder(), follow ? folder_ / "texts" : folder_.path());
        document.saveCalendar(folder_ / "calendars" / "list.ics", {});
        EXPECT_EQ(document.saveFolder(), follow ? folder_ / "calendars" : folder_.path());
    }
}

// The calendar file holds the list as made, whatever the edits, and gives a person born on
// 29 February a birthday on 28 February of a common year, as the reminders do; the text keeps
// the list's own lines.
TEST_F(AnniversaryDocumentTest, TheCalendarFileHoldsTheListWithTheLeapDayBirthdayOnThe28th) {
    SetFixedUtcNow(UtcDateTime{2004, 10, 18, 0, 15, 2});
    document_.makeList({{Sjis("閏"), "2000/2/29"}}, EncodeDay(2005, 1, 1), "family.csv");
    document_.edit("edited away");
    document_.saveCalendar(folder_ / "leap.ics", {});
    SetFixedUtcNow(std::nullopt);

    const std::string calendar = ReadBytes(folder_ / "leap.ics");
    EXPECT_NE(calendar.find("DTSTART;VALUE=DATE:20050228\r\n"
                            "DTEND;VALUE=DATE:20050301\r\n"
                            "SUMMARY:閏 1\\,827日め 5才誕生日（2月29日生まれ）\r\n"),
              std::string::npos);
    EXPECT_NE(calendar.find("SUMMARY:閏 1\\,900日め\r\n"), std::string::npos);
    EXPECT_EQ(calendar.find("edited"), std::string::npos);

    document_.makeList({{Sjis("閏"), "2000/2/29"}}, EncodeDay(2005, 1, 1), "family.csv");
    EXPECT_EQ(document_.text().find("才誕生日"), std::string::npos) << document_.text();
}

TEST_F(AnniversaryDocumentTest, TheLostCharactersQuestionNamesTenAndCountsTheRest) {
    MakeTaroList();
    document_.edit("é\n①髙〜♪αβ\n✓✗☺☻♫😀😁한äöü é");
    EXPECT_EQ(Cp932ToUtf8(LostCharactersQuestion(document_.lostCharacters())),
              "次の文字はシフトJISにないため、「?」として保存されます。\n"
              "1行目: U+00E9\n3行目: U+2713\n3行目: U+2717\n3行目: U+263A\n3行目: U+263B\n"
              "3行目: U+266B\n3行目: U+1F600\n3行目: U+1F601\n3行目: U+D55C\n3行目: U+00E4\n"
              "ほか 2 文字\nこのまま保存しますか？");
}

}  // namespace
}  // namespace lumivo
