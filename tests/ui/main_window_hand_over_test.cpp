#include <QApplication>
#include <QDialog>
#include <QTest>
#include <filesystem>
#include <vector>

#include "platform/qt/text_bridge.h"
#include "tests/ui/main_window_commands.h"
#include "tests/ui/main_window_fixture.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

class MainWindowHandOver : public MainWindowTest {
  protected:
    // A table file whose one person is named first.
    fs::path Table(const char* name, const char* first) {
        const fs::path path = folder_ / "data" / name;
        fs::create_directories(path.parent_path());
        WriteBytes(path, Sjis("名前,読み,誕生日,星座\r\n") + first + ",r,1990/01/02,\r\n");
        return path;
    }
    bool Loaded(const TForm1& form, const fs::path& path) {
        return QTest::qWaitFor([&] { return form.session().CurrentFile() == path; }, 20000);
    }
};

// As a drop of the file: the save question, the load, the caption; but only from the event
// loop, never inside the socket notice that brought the file.
TEST_F(MainWindowHandOver, AHandedOverFileIsTakenAsADropOfIt) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    const fs::path table = Table("Other.CSV", "Other");
    LeaveUnsavedEdits(form);
    dialogs_.answers = {Answer::No};

    form.openHandedOverFile(table);
    EXPECT_TRUE(dialogs_.messages.empty());
    ASSERT_TRUE(Loaded(form, table));
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, Sjis("変更したデータを保存しますか？"));
    EXPECT_EQ(form.windowTitle(), U("Other.CSV - ルミボ"));
    EXPECT_EQ(ui.Button1->text(), U("Other"));
    EXPECT_FALSE(form.session().Modified());

    // Another kind of file is ignored as a drop of it would be: not even the question.
    LeaveUnsavedEdits(form);
    dialogs_.answers = {Answer::No};
    form.openHandedOverFile(Table("list.txt", "Text"));
    form.openHandedOverFile(Table("last.csv", "Last"));
    ASSERT_TRUE(Loaded(form, folder_ / "data" / "last.csv"));
    EXPECT_EQ(dialogs_.messages.size(), 2u);  // the question, asked once, for last.csv
    EXPECT_EQ(ui.Button1->text(), U("Last"));
}

// While a modal dialog is open no drop can reach the window: a file handed over then waits
// until the dialog is closed, so the dialog never hands back a table over the file's.
TEST_F(MainWindowHandOver, AFileHandedOverDuringAModalDialogWaitsForItToClose) {
    TForm1& form = StartShown();
    const fs::path table = Table("other.csv", "Other");
    QDialog dialog(&form);
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    form.openHandedOverFile(table);
    QTest::qWait(600);
    EXPECT_NE(form.session().CurrentFile(), table);

    dialog.hide();
    EXPECT_TRUE(Loaded(form, table));
}

// Files handed over during a modal dialog are taken in the order they came, each as a drop of
// it: the window ends on the last one, whenever the dialog closes. The pauses put the
// arrivals and the close at different moments of any polling, where a file that polls on its
// own could overtake an earlier one.
TEST_F(MainWindowHandOver, FilesHandedOverDuringAModalDialogAreTakenInTheirOrder) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    for (const int pause : {0, 50, 130}) {
        SCOPED_TRACE(pause);
        const fs::path first = Table("first.csv", "First");
        const fs::path second = Table("second.csv", "Second");
        LeaveUnsavedEdits(form);
        dialogs_.messages.clear();
        dialogs_.answers = {Answer::No};
        QDialog dialog(&form);
        dialog.setModal(true);
        dialog.show();

        form.openHandedOverFile(first);
        QTest::qWait(pause);
        form.openHandedOverFile(second);
        QTest::qWait(pause);
        dialog.hide();

        ASSERT_TRUE(Loaded(form, second));
        QTest::qWait(500);  // a file still waiting would be taken by now
        EXPECT_EQ(form.session().CurrentFile(), second);
        EXPECT_EQ(ui.Button1->text(), U("Second"));
        EXPECT_EQ(form.windowTitle(), U("second.csv - ルミボ"));
        // One save question, for the first file; the second replaced a table just loaded.
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].text, Sjis("変更したデータを保存しますか？"));
    }
}

// A later start without a file: the window comes back from minimised first, then says over
// itself (over its open dialog, while one is open) that the program runs; requests that come
// while the message shows add no second message.
TEST_F(MainWindowHandOver, ALaterStartWithoutAFileIsAnsweredOverTheWindow) {
    TForm1& form = StartShown();
    form.showMinimized();
    std::vector<bool> minimisedWhileShown;
    dialogs_.whileShown = [&](const FakeDialogs::Shown&) {
        minimisedWhileShown.push_back(form.isMinimized());
        form.sayAlreadyRunning("");
        QCoreApplication::processEvents();
    };

    form.sayAlreadyRunning("");
    EXPECT_TRUE(dialogs_.messages.empty());  // not inside the socket notice
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs_.messages.empty(); }, 20000));
    QTest::qWait(100);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    const FakeDialogs::Shown& said = dialogs_.messages[0];
    EXPECT_EQ(said.text, Sjis("既に起動されています。"));
    EXPECT_EQ(said.caption, "lumivo");
    EXPECT_EQ(said.icon, MessageIcon::Warning);
    EXPECT_EQ(said.buttons, MessageButtons::Ok);
    EXPECT_EQ(said.parent, &form);
    EXPECT_EQ(minimisedWhileShown, std::vector<bool>{false});

    dialogs_.whileShown = nullptr;
    QDialog dialog(&form);
    dialog.setModal(true);
    dialog.show();
    form.sayAlreadyRunning("");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs_.messages.size() == 2; }, 20000));
    EXPECT_EQ(dialogs_.messages[1].parent, &dialog);
}

}  // namespace
}  // namespace lumivo::testing
