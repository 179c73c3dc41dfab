// The anniversary window's iCalendar entry, reached from the main window's イベント作成.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>

#include "calendar/day_serial.h"
#include "platform/desktop/reminder_files.h"
#include "platform/files/file_locations.h"
#include "platform/text/cp932.h"
#include "platform/time/utc_clock.h"
#include "tests/support/file_size_limit.h"
#include "tests/ui/anniversary_window_fixture.h"
#include "tests/ui/main_window_controls.h"
#include "tests/ui/xdg_sandbox.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

std::string Event(const char* kind, const char* start, const char* end, const char* summary) {
    return std::string(
               "BEGIN:VEVENT\r\n"
               "UID:19900522-0e94b81bde983b99-") +
           kind +
           "@lumivo\r\n"
           "DTSTAMP:20041018T001502Z\r\n"
           "DTSTART;VALUE=DATE:" +
           start + "\r\nDTEND;VALUE=DATE:" + end + "\r\nSUMMARY:" + summary +
           "\r\n"
           "TRANSP:TRANSPARENT\r\n"
           // Without reminder settings, an alarm at 09:00 on the day.
           "BEGIN:VALARM\r\n"
           "ACTION:DISPLAY\r\n"
           "DESCRIPTION:" +
           summary +
           "\r\n"
           "TRIGGER:PT9H\r\n"
           "END:VALARM\r\n"
           "END:VEVENT\r\n";
}

// 太郎くん, born 1990-05-22, over the year from 2005-01-01, as a calendar program reads it.
const std::string kTaroYearCalendar =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Lumivo//Lumivo//JA\r\n"
    "CALSCALE:GREGORIAN\r\n" +
    Event("day5400", "20050303", "20050304", "太郎くん 5\\,400日め") +
    Event("birthday15", "20050522", "20050523", "太郎くん 5\\,480日め 15才誕生日") +
    Event("day5500", "20050611", "20050612", "太郎くん 5\\,500日め") +
    Event("day5600", "20050919", "20050920", "太郎くん 5\\,600日め") +
    Event("day5700", "20051228", "20051229", "太郎くん 5\\,700日め") + "END:VCALENDAR\r\n";

class AnniversaryWindowICalendarTest : public AnniversaryWindowFixture {
  protected:
    // The user's reminder settings, none unless a test writes them.
    XdgSandbox sandbox_;

    void SetUp() override {
        AnniversaryWindowFixture::SetUp();
        SetFixedUtcNow(UtcDateTime{2004, 10, 18, 0, 15, 2});
        StartMainWindow();
    }
    void TearDown() override {
        SetFixedUtcNow(std::nullopt);
        AnniversaryWindowFixture::TearDown();
    }
};

TEST_F(AnniversaryWindowICalendarTest, TheFileMenuOffersICalendarAfterSaveAs) {
    QStringList entries;
    InAnniversaryWindow([&entries](TForm4& window) {
        for (QAction* action : MenuOf(window, "File1")->actions()) {
            entries << action->text();
        }
    });
    EXPECT_EQ(entries, (QStringList{QString::fromUtf8("名前を付けて保存(&S)"),
                                    QString::fromUtf8("iCalendar 形式で保存(&I)..."),
                                    QString::fromUtf8("閉じる(&C)")}));
}

TEST_F(AnniversaryWindowICalendarTest, SavesTheListAsAnICalendarFileAndConfirms) {
    const fs::path target = folder_ / "taro.ics";
    dialogs_.files.push_back(target);
    InAnniversaryWindow([](TForm4& window) {
        // An edit of the text does not change the events: the file holds the list.
        MemoOf(window)->appendPlainText(QStringLiteral("memo"));
        ActionOf(window, "SaveICalendar1")->trigger();
    });

    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    const FileDialogRequest& request = dialogs_.fileRequests[0];
    EXPECT_EQ(request.title, Sjis("名前をつけて保存"));
    EXPECT_EQ(request.filter, "iCalendar (*.ics)|*.ics");
    EXPECT_EQ(request.defaultSuffix, "ics");
    EXPECT_EQ(request.folder, folder_.path());
    EXPECT_EQ(request.proposedName, "20041018lumivo");

    EXPECT_EQ(ReadBytes(target), kTaroYearCalendar);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, PathForMessage(target) + Sjis(" に保存しました。"));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::None);
}

TEST_F(AnniversaryWindowICalendarTest, ACancelledDialogWritesNothingAndAFailedSaveKeepsTheOldFile) {
    InAnniversaryWindow(
        [](TForm4& window) { ActionOf(window, "SaveICalendar1")->trigger(); });  // cancelled
    EXPECT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(folder_.entries().empty());

    WriteBytes(folder_ / "old.ics", "old calendar");
    dialogs_.files.push_back(folder_ / "old.ics");
    InAnniversaryWindow([](TForm4& window) {
        const FileSizeLimit full(100);
        ActionOf(window, "SaveICalendar1")->trigger();
    });
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, Sjis("ストリームへの書き込みエラー."));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ReadBytes(folder_ / "old.ics"), "old calendar");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"old.ics"});
}

// A text recovered from an earlier session was not made from a list here: it has no events to
// write, so the save says so instead of writing an empty calendar. A list made again has them.
TEST_F(AnniversaryWindowICalendarTest, ARecoveredTextIsRefusedWithAMessageAndNoFile) {
    const std::vector<AnniversaryPerson> taro = {{Sjis("太郎くん"), "1990/5/22"}};
    document_.makeList(taro, EncodeDay(2005, 1, 1), folder_ / "lumivo.csv");
    document_.takeRecoveredText(Sjis("2005/03/03(木) 太郎くん 5,400日め\r\n"),
                                folder_ / "lumivo.csv");
    form_.draw();
    const fs::path target = folder_ / "taro.ics";
    dialogs_.files.push_back(target);
    ActionOf(form_, "SaveICalendar1")->trigger();

    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("復元したイベント表は iCalendar 形式で保存できません。\n"
                   "名前を付けて保存するか、イベント作成で一覧を作り直してください。"));
    EXPECT_EQ(dialogs_.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(dialogs_.fileRequests.empty());
    EXPECT_FALSE(fs::exists(target));

    document_.makeList(taro, EncodeDay(2005, 1, 1), folder_ / "lumivo.csv");
    form_.draw();
    ActionOf(form_, "SaveICalendar1")->trigger();
    EXPECT_EQ(ReadBytes(target), kTaroYearCalendar);
}

// Installed use: the iCalendar save starts where the text save starts, in the home folder and then
// in the folder of the file saved last, whichever of the two saved it.
TEST_F(AnniversaryWindowICalendarTest, InstalledUseStartsTheICalendarSaveWhereTheTextSaveStarts) {
    fs::create_directories(folder_ / "prefix/bin");
    fs::create_directories(folder_ / "home/events");
    fs::create_directories(folder_ / "home/calendars");
    const UserFolders user{folder_ / "home", folder_ / "home/.config",
                           folder_ / "home/.local/share"};
    main_ =
        std::make_unique<TForm1>(dialogs_, InstalledLocations(folder_ / "prefix/bin/lumivo", user),
                                 std::vector<std::string>{});

    InAnniversaryWindow([this](TForm4& window) {
        ActionOf(window, "SaveAs1")->trigger();         // cancelled
        ActionOf(window, "SaveICalendar1")->trigger();  // cancelled
        dialogs_.files.push_back(folder_ / "home/events/list.txt");
        ActionOf(window, "SaveAs1")->trigger();
        dialogs_.files.push_back(folder_ / "home/calendars/list.ics");
        ActionOf(window, "SaveICalendar1")->trigger();
        ActionOf(window, "SaveAs1")->trigger();  // cancelled
    });

    std::vector<fs::path> folders;
    for (const FileDialogRequest& request : dialogs_.fileRequests) {
        folders.push_back(request.folder);
    }
    EXPECT_EQ(folders,
              (std::vector<fs::path>{folder_ / "home", folder_ / "home", folder_ / "home",
                                     folder_ / "home/events", folder_ / "home/calendars"}));
    EXPECT_TRUE(fs::exists(folder_ / "home/calendars/list.ics"));
}

// With the reminders on, the calendar reminds as they do: at their time of day, on the day and
// each lead time ahead.
TEST_F(AnniversaryWindowICalendarTest, TheAlarmsFollowTheReminderSettings) {
    const ReminderFolders reminders = UserReminderFolders();
    WriteReminderFiles(reminders, folder_ / "lumivo-days",
                       ReminderSchedule{folder_ / "lumivo.csv", 7, 30, {3, 14}});
    const fs::path target = folder_ / "taro.ics";
    dialogs_.files.push_back(target);
    InAnniversaryWindow([](TForm4& window) { ActionOf(window, "SaveICalendar1")->trigger(); });

    const std::string text = ReadBytes(target);
    const std::string firstEvent = text.substr(0, text.find("END:VEVENT"));
    std::vector<std::string> triggers;
    for (std::size_t at = firstEvent.find("TRIGGER:"); at != std::string::npos;
         at = firstEvent.find("TRIGGER:", at + 1)) {
        triggers.push_back(firstEvent.substr(at, firstEvent.find("\r\n", at) - at));
    }
    // 07:30 on the day, 3 days ahead (-P2DT16H30M) and 14 days ahead (-P13DT16H30M).
    EXPECT_EQ(triggers, (std::vector<std::string>{"TRIGGER:PT7H30M", "TRIGGER:-P2DT16H30M",
                                                  "TRIGGER:-P13DT16H30M"}));
}

}  // namespace
}  // namespace lumivo::testing
