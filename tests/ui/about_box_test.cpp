/*
 * Tests the about box: the memory figures given to its constructor, its fixed texts and size, a
 * calendar set to the fixed today, and closing by a click. The fixture fixes today before any box
 * is built, so the calendar's day is known. The last test opens the box through the main window's
 * About1 action, which blocks in a modal loop; a zero timer inspects and closes the box from
 * inside that loop.
 */
#include "ui/dialogs/about_box.h"
#include "platform/files/file_locations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "platform/program/program_version.h"
#include "platform/time/clock.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_controls.h"
#include "ui/main/main_window.h"

namespace lumivo {
namespace {

// A control of the box, found by name.
template <typename T>
T* Find(const QWidget& box, const char* name) {
    // findChild searches all descendants by object name and yields null when none matches, so a
    // renamed control crashes the test at the dereference.
    return box.findChild<T*>(QString::fromLatin1(name));
}

class AboutBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::InstallJapaneseDateTexts(); }
    // Built with the fixture, before any box, so a box made in a test body reads 2004-10-18.
    testing::FixedToday today_{CivilDate{2004, 10, 18}};
};

TEST_F(AboutBoxTest, ShowsNameVersionCalendarAndTheGivenMemoryFigures) {
    struct Case {
        std::uint64_t totalBytes;
        int load;
        const char* total;
        const char* loadText;
    } cases[] = {
        {1ull << 30, 37, "1,048,576 KB", "37 %"},
        {6ull << 30, 100, "6,291,456 KB", "100 %"},               // above 4 GB: not capped
        {(64ull << 30) + 512 * 1024, 0, "67,109,376 KB", "0 %"},  // 64 GiB + 512 KiB
    };
    // The total is bytes over 1024 with thousands separators: 1ull << 30 is 1,073,741,824 bytes,
    // 1,048,576 KB; 64 GiB plus 512 KiB is 67,108,864 + 512 = 67,109,376 KB.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        TAboutBox box(MemoryStatus{c.totalBytes, c.load});
        EXPECT_EQ(Find<QLabel>(box, "Label3")->text(), QString::fromUtf8(c.total));
        EXPECT_EQ(Find<QLabel>(box, "Label4")->text(), QString::fromUtf8(c.loadText));
    }

    TAboutBox box(MemoryStatus{1ull << 30, 37});
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(392, 333));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Find<QLabel>(box, "ProductName")->text(), QString::fromUtf8("ルミボ"));
    EXPECT_TRUE(Find<QLabel>(box, "ProductName")->font().bold());
    EXPECT_EQ(Find<QLabel>(box, "Version")->text(),
              QStringLiteral("Version ") + QLatin1String(kProgramShortVersion));
    EXPECT_TRUE(
        Find<QLabel>(box, "Copyright")->text().contains(QString::fromUtf8("MIT ライセンス")));
    EXPECT_EQ(Find<QLabel>(box, "Label1")->text(),
              QStringLiteral("Total Hardware Memory Detected"));
    EXPECT_EQ(Find<QLabel>(box, "Label2")->text(), QStringLiteral("Memory Load"));
    EXPECT_EQ(Find<QCalendarWidget>(box, "MonthCalendar1")->selectedDate(), QDate(2004, 10, 18));
    EXPECT_EQ(Find<QCalendarWidget>(box, "MonthCalendar1")->monthShown(), 10);
    EXPECT_EQ(Find<QToolButton>(box, "SpeedButton1")->toolTip(), QString::fromUtf8("閉じる"));
}

TEST_F(AboutBoxTest, ShowsTheDayAndMemoryOfItsCreationWhenFirstShownLater) {
    TAboutBox box(MemoryStatus{1ull << 30, 37});
    // Moving today after construction shows that the calendar and the memory text are set when the
    // box is made, not when it is shown.
    SetFixedToday(CivilDate{2005, 1, 1});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(Find<QCalendarWidget>(box, "MonthCalendar1")->selectedDate(), QDate(2004, 10, 18));
    EXPECT_EQ(Find<QCalendarWidget>(box, "MonthCalendar1")->monthShown(), 10);
    EXPECT_EQ(Find<QLabel>(box, "Label3")->text(), QStringLiteral("1,048,576 KB"));
    EXPECT_TRUE(Find<QLabel>(box, "Label3")->isVisible());
}

TEST_F(AboutBoxTest, AClickOnTheBoxClosesIt) {
    TAboutBox box(MemoryStatus{1ull << 30, 37});
    for (QWidget* target : {static_cast<QWidget*>(Find<QToolButton>(box, "SpeedButton1")),
                            static_cast<QWidget*>(Find<QLabel>(box, "Version"))}) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Shown again on each pass, since the previous click hid it.
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
    }
}

// The calendar shows the day the box was made; a date typed into it moves nothing, and a box
// closed and destroyed in the middle of the typing leaves nothing behind (the toolkit's date
// entry, once begun, was never freed).
TEST_F(AboutBoxTest, ADateTypedIntoTheCalendarChangesNothing) {
    auto box = std::make_unique<TAboutBox>(MemoryStatus{1ull << 30, 37});
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    auto* calendar = Find<QCalendarWidget>(*box, "MonthCalendar1");
    // The calendar's focus proxy, when it has one, is the widget that takes the key presses.
    QWidget* days = calendar->focusProxy() != nullptr ? calendar->focusProxy() : calendar;
    days->setFocus();
    QTest::keyClicks(days, "1999");
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(calendar->selectedDate(), QDate(2004, 10, 18));
    QTest::keyClicks(days, "2000");
    // Destroying the box while the second entry is unfinished exercises teardown with a date entry
    // still open.
    box.reset();
}

TEST_F(AboutBoxTest, About1OpensTheBoxBelowTheMainWindowsCorner) {
    // Without this, closing the modal box as the last visible window could quit the application.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    testing::TempFolder folder;
    testing::FakeDialogs dialogs;
    TForm1 main(dialogs, LocateFiles(folder / "lumivo"), {});
    main.move(300, 200);
    EXPECT_EQ(main.findChild<TAboutBox*>(), nullptr) << "created when first opened";

    QPoint shownAt;
    bool shown = false;
    // trigger() runs the box modally and does not return until it closes; this zero timer fires
    // inside that modal loop and clicks the close button.
    QTimer::singleShot(0, &main, [&] {
        auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
        // A failed ASSERT here leaves only the lambda, so shown stays false and the check after
        // trigger() fails.
        ASSERT_NE(box, nullptr);
        shown = box->isVisible();
        shownAt = box->pos();
        QTest::mouseClick(Find<QToolButton>(*box, "SpeedButton1"), Qt::LeftButton);
    });
    testing::FindControl<QAction>(main, "About1")->trigger();
    EXPECT_TRUE(shown);
    // The box opens 12 right and 48 below the main window's position: 300,200 gives 312,248.
    EXPECT_EQ(shownAt, main.pos() + QPoint(12, 48));
    // After closing, the box remains a hidden child of the main window.
    ASSERT_NE(main.findChild<TAboutBox*>(), nullptr);
    EXPECT_FALSE(main.findChild<TAboutBox*>()->isVisible());
}

}  // namespace
}  // namespace lumivo
