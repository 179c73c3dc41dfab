/*
 * Drives the main window through start-up, open, drag-and-drop, save and close. The tests check
 * the table it shows, its caption, the files it writes and the messages it raises.
 * MainWindowFilesTest fixes today's date and the date-text settings, and builds each TForm1 over a
 * temporary folder with FakeDialogs. FakeDialogs records messages and file requests and hands back
 * queued answers and file choices. Start may be called again within a test to replace the window.
 * A drop is accepted at once, but what it loads arrives later through the event loop, so those
 * tests wait with Until.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "calendar/date_text_settings.h"
#include "platform/files/file_locations.h"
#include "platform/qt/text_bridge.h"
#include "platform/text/cp932.h"
#include "platform/time/clock.h"
#include "table/table_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_commands.h"
#include "tests/ui/main_window_controls.h"
#include "ui/main/main_window.h"
#include "ui/main/number_field.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;
using testing::FakeDialogs;
using testing::FileSizeLimit;
using testing::LeaveUnsavedEdits;
using testing::MainWindowControls;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The header is CP932 bytes, as the window reads and writes table files.
const std::string kHeader = Sjis("名前,読み,誕生日,星座");

// Two persons; the first names the table so tests can tell tables apart.
std::string TableText(const std::string& first, const std::string& second) {
    // Rows end in CRLF, and each person's last column is left empty.
    return kHeader + "\r\n" + first + ",r1,1990/01/02,\r\n" + second + ",r2,1985/03/04,\r\n";
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    WriteBytes(path, bytes);
}

QString Title() {
    return ToQString(ApplicationTitle());
}

class MainWindowFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed day keeps date-dependent output the same whatever day the tests run; TearDown
        // clears it so later tests see the real clock.
        SetFixedToday(CivilDate{2024, 5, 1});
        DateTextSettings settings;
        FixProgramEntries(settings);
        InstallDateTextSettings(settings);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { SetFixedToday(std::nullopt); }

    const fs::path& Folder() const { return folder_.path(); }
    // The expectations below show the window keeping lumivo.csv and lumivo.ini beside this program
    // path.
    fs::path Program() const { return Folder() / "lumivo"; }
    fs::path Ini() const { return Folder() / "lumivo.ini"; }
    // Each call rewrites the file, so calling again with the same name restores its contents.
    fs::path Table(const std::string& name, const std::string& first = "Anna") const {
        fs::path path = Folder() / "data" / name;
        WriteFile(path, TableText(first, "Ben"));
        return path;
    }

    TForm1& Start(std::vector<std::string> arguments = {}, fs::path program = {}) {
        // make_unique builds the new window before the assignment destroys the old one. Messages
        // raised during construction stay in dialogs_, which the start-up error tests rely on.
        form_ = std::make_unique<TForm1>(
            dialogs_, LocateFiles(program.empty() ? Program() : program), arguments);
        return *form_;
    }
    static std::string Arg(const fs::path& path) { return path.string(); }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : dialogs_.messages) {
            texts.push_back(m.text);
        }
        return texts;
    }
    // The period is appended after the CP932 conversion, and lies outside the converted text.
    std::string ErrorText(const std::string& utf8) const { return Sjis(utf8) + "."; }

    // Drops the files on the window; true when it took the drop. What the drop brings comes
    // from the event loop afterwards (Until).
    static bool Drop(TForm1& form, const std::vector<fs::path>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const fs::path& p : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(p.string()));
        }
        data.setUrls(urls);
        // The enter comes first, as in a real drag, so the window decides on acceptance before it
        // sees the drop.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drop);
        // This reports acceptance at event time only. A file that turns out to be unreadable is
        // still accepted here.
        return drop.isAccepted();
    }

    // Runs the event loop until the window shows what it should; false if it never does.
    static bool Until(const std::function<bool()>& shown) { return QTest::qWaitFor(shown, 20000); }
    // A recorded message is the sign that a deferred drop was handled, whether by a question or an
    // error.
    bool Asked() const { return !dialogs_.messages.empty(); }

    // Sends a close request as the close box would; true when the window agreed to close.
    static bool RequestClose(TForm1& form) {
        // A QCloseEvent starts out accepted, so false means the window's handler ignored it to
        // stay open.
        QCloseEvent event;
        QCoreApplication::sendEvent(&form, &event);
        return event.isAccepted();
    }

    TempFolder folder_;
    FakeDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

// --- start-up load -------------------------------------------------------------------------

TEST_F(MainWindowFilesTest, StartupLoadsACommandLineFileWithAnUpperCaseExtension) {
    // An upper-case ".CSV" still counts as a table, so the window does not end after start, unlike
    // the ".txt" case below.
    fs::path file = Table("Family.CSV");
    TForm1& form = Start({Arg(file)});
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Anna");
    EXPECT_EQ(form.session().PersonCount(), 2);
    EXPECT_EQ(form.session().CurrentFile(), file);
    // Appending an empty element leaves a trailing separator, which LastFolder keeps.
    EXPECT_EQ(form.session().LastFolder(), Folder() / "data" / "");
    // The default table stays beside the program even when another file was loaded.
    EXPECT_EQ(form.session().DefaultTablePath(), Folder() / "lumivo.csv");
    EXPECT_EQ(form.windowTitle(), "Family.CSV - " + Title());
    EXPECT_FALSE(form.session().endsAfterStart());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowFilesTest, ANonCsvArgumentLoadsThenEndsWithoutQuestionOrSettings) {
    // A file that is not a table still loads. The window then ends after start: closing it asks
    // nothing and writes no settings, even with edits.
    fs::path file = Table("notes.txt");
    TForm1& form = Start({Arg(file)});
    EXPECT_TRUE(form.session().endsAfterStart());
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Anna");  // the rest of start-up still runs
    LeaveUnsavedEdits(form);
    EXPECT_TRUE(RequestClose(form));
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(MainWindowFilesTest, StartupLoadsTheDefaultFileNamedInLowerCaseInTheProgramsFolder) {
    // Only the file name is lower-cased: the folder "Tools" keeps its case.
    fs::path program = Folder() / "Tools" / "Lumivo";
    WriteFile(Folder() / "Tools" / "lumivo.csv", TableText("Default", "Ben"));
    TForm1& form = Start({}, program);
    EXPECT_EQ(form.session().DefaultTablePath(), Folder() / "Tools" / "lumivo.csv");
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Default");
    EXPECT_EQ(form.session().CurrentFile(), form.session().DefaultTablePath());
    EXPECT_EQ(form.session().LastFolder(), Folder() / "Tools" / "");
    EXPECT_EQ(form.windowTitle(), Title());
}

TEST_F(MainWindowFilesTest, StartupWithoutAnyFileShowsTheSamplesQuietly) {
    TForm1& form = Start();
    // With no file, the three samples are shown: StringGrid1's names in rows 1 to 3 equal
    // StringGrid2's.
    EXPECT_EQ(form.session().PersonCount(), 3);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(form.session().StringGrid1().cell(row, PersonTable::kName),
                  form.session().StringGrid2().cell(row, PersonTable::kName));
    }
    // CurrentFile becomes the default path even though no file exists there yet.
    EXPECT_EQ(form.session().CurrentFile(), Folder() / "lumivo.csv");
    EXPECT_EQ(form.windowTitle(), Title());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowFilesTest, AStartupFileThatCannotBeReadLeavesAnEmptyWindowThatSurvivesResizing) {
    fs::path missing = Folder() / "gone.csv";
    TForm1& form = Start({Arg(missing)});
    const MainWindowControls ui(form);
    // The open error raised during construction is still recorded, because Start does not clear
    // messages.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  ErrorText("ファイル " + missing.string() + " は開けません")});
    EXPECT_EQ(form.session().PersonCount(), 0);
    EXPECT_TRUE(form.session().CurrentFile().empty());
    // Even at a width of 600, with no persons, none of the five person buttons may show.
    form.resize(600, form.height());
    form.show();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(ui.PersonButtons[i]->isVisible()) << i;
    }
}

// A name that is not UTF-8 is opened as the bytes given; in a message each byte that is no
// character shows as "?", and the caption shows U+FFFD for it.
TEST_F(MainWindowFilesTest, ANonUtf8FileNameOpensAndShowsReplacementCharacters) {
    const std::string sjisName = "\x83\x65\x81\x5B\x83\x75\x83\x8B";  // テーブル
    const fs::path table = Table(sjisName + ".csv");
    TForm1& form = Start({Arg(table)});
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Anna");
    EXPECT_EQ(form.windowTitle(),
              QString::fromUtf8("\uFFFDe\uFFFD[\uFFFDu\uFFFD\uFFFD.csv - ") + Title());

    // The same name is looked for in a folder where no such file was written, which brings out the
    // open error.
    const fs::path missing = Folder() / (sjisName + ".csv");
    Start({Arg(missing)});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{ErrorText("ファイル " + Folder().string() +
                                                                 "/?e?[?u??.csv は開けません")});
}

// A FIFO named like a table would hold the window up until someone writes to it: refused.
TEST_F(MainWindowFilesTest, AFifoIsRefusedAtStartAndWhenDropped) {
    const fs::path fifo = Folder() / "pipe.csv";
    // Opening a FIFO for reading would wait for a writer, so the window must refuse it without
    // reading.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string refused = ErrorText("ファイル " + fifo.string() + " は開けません");
    TForm1& first = Start({Arg(fifo)});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{refused});
    EXPECT_EQ(first.session().PersonCount(), 0);

    dialogs_.messages.clear();
    TForm1& second = Start({Arg(Table("family.csv"))});
    // The drop itself is accepted; the refusal arrives later through the event loop, and the
    // loaded table stays.
    EXPECT_TRUE(Drop(second, {fifo}));
    ASSERT_TRUE(Until([&] { return Asked(); }));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{refused});
    EXPECT_EQ(second.session().StringGrid1().cell(1, 0), "Anna");
    EXPECT_EQ(second.session().CurrentFile(), Folder() / "data" / "family.csv");
}

// --- open and drop -------------------------------------------------------------------------

TEST_F(MainWindowFilesTest, OpenAsksAboutUnsavedEditsThenLoadsTheChosenFile) {
    fs::path first = Table("first.csv", "First");
    fs::path second = Table("second.csv", "Second");
    TForm1& form = Start({Arg(first)});
    const MainWindowControls ui(form);
    LeaveUnsavedEdits(form);
    // No to the save question, then the open dialog returns the second table.
    dialogs_.answers = {Answer::No};
    dialogs_.files = {second};
    form.Read1Click();

    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, Sjis("変更したデータを保存しますか？"));
    EXPECT_EQ(dialogs_.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNo);
    // One file request only: the answer No skipped the save-as dialog.
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests[0].filter, Sjis("カンマ区切り文字ファイル(*.csv)|*.csv"));
    // The open dialog starts in the folder of the table loaded at start.
    EXPECT_EQ(dialogs_.fileRequests[0].folder, Folder() / "data" / "");

    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Second");
    EXPECT_EQ(ui.Button1->text(), "Second");
    EXPECT_FALSE(form.session().Modified());
    EXPECT_EQ(form.session().CurrentFile(), second);
    EXPECT_EQ(form.windowTitle(), "second.csv - " + Title());
}

TEST_F(MainWindowFilesTest, AnsweringYesSavesBeforeTheOpenDialog) {
    fs::path first = Table("first.csv", "First");
    fs::path saved = Folder() / "saved.csv";
    TForm1& form = Start({Arg(first)});
    // This edit is confirmed, so the grid holds "Edited" and not the first table's name.
    testing::EditFirstName(form, "Edited", true);
    dialogs_.answers = {Answer::Yes};
    // Two file requests follow: the save-as dialog with a chosen file, then the open dialog. The
    // saved file becomes current and the table stays as edited.
    dialogs_.files = {saved, std::nullopt};  // save as, then the open dialog is cancelled
    form.Read1Click();
    EXPECT_EQ(dialogs_.fileRequests.size(), 2u);
    EXPECT_EQ(ReadBytes(saved), TableFileBytes(form.session().StringGrid1()));
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Edited");
    EXPECT_EQ(form.session().CurrentFile(), saved);
}

TEST_F(MainWindowFilesTest, AFailedSaveAtTheQuestionEndsTheOpenCommand) {
    fs::path first = Table("first.csv", "First");
    TForm1& form = Start({Arg(first)});
    LeaveUnsavedEdits(form);
    dialogs_.answers = {Answer::Yes};
    // The save target lies under a regular file, so the save fails. The open dialog is never
    // requested and the second table is never loaded.
    dialogs_.files = {first / "x.csv", Table("second.csv", "Second")};  // a file is no folder
    form.runCommand([&] { form.Read1Click(); });
    EXPECT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "First");
    EXPECT_TRUE(form.session().Modified());
}

TEST_F(MainWindowFilesTest, AFileThatCannotBeReadLeavesTheTableButtonsAndCaptionAsTheyWere) {
    fs::path first = Table("first.csv", "First");
    fs::path missing = Folder() / "missing.csv";
    TForm1& form = Start({Arg(first)});
    const MainWindowControls ui(form);
    LeaveUnsavedEdits(form);
    // A copy of the table is kept to compare the whole grid after the failed open.
    const PersonTable before = form.session().StringGrid1();
    dialogs_.answers = {Answer::No};
    dialogs_.files = {missing};
    form.runCommand([&] { form.Read1Click(); });

    EXPECT_EQ(dialogs_.messages.back().text,
              ErrorText("ファイル " + missing.string() + " は開けません"));
    // The error is the last message and carries the error icon.
    EXPECT_EQ(dialogs_.messages.back().icon, MessageIcon::Error);
    EXPECT_EQ(form.session().StringGrid1(), before);
    EXPECT_EQ(form.session().PersonCount(), 2);
    EXPECT_EQ(ui.Button1->text(), "First");
    EXPECT_TRUE(form.session().Modified());
    EXPECT_EQ(form.session().CurrentFile(), first);
    // The caption, the person button and Modified all stay as they were before the failed open.
    EXPECT_EQ(form.windowTitle(), "first.csv - " + Title());
}

TEST_F(MainWindowFilesTest, DropLoadsOnlyTheFirstCsvFileInAnyCase) {
    fs::path first = Table("first.csv", "First");
    TForm1& form = Start({Arg(first)});
    form.show();

    // Several files: only the first counts.
    EXPECT_TRUE(Drop(form, {Table("UPPER.CSV", "Upper"), Table("other.csv", "Other")}));
    // The load comes from the event loop, so the test waits for the table's first name to change.
    ASSERT_TRUE(Until([&] { return form.session().StringGrid1().cell(1, 0) == "Upper"; }));
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Upper");
    EXPECT_EQ(form.session().CurrentFile(), Folder() / "data" / "UPPER.CSV");
    EXPECT_EQ(form.windowTitle(), "UPPER.CSV - " + Title());
    EXPECT_TRUE(dialogs_.messages.empty());

    // Anything but ".csv" is ignored without even the save question.
    LeaveUnsavedEdits(form);
    // The first file is not ".csv", so the whole drop is refused, though a table follows it.
    EXPECT_FALSE(Drop(form, {Table("list.txt", "Text"), Table("other.csv", "Other")}));
    // Pending events run first, so a deferred load, if one were queued, would have happened before
    // the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Upper");
    EXPECT_TRUE(dialogs_.messages.empty());

    // With unsaved edits the question comes first, but only once the drop has ended: the source
    // learns at once that the drop went through.
    dialogs_.answers = {Answer::No};
    EXPECT_TRUE(Drop(form, {Table("other.csv", "Other")}));
    // Right after the drop returns, no question has been asked yet.
    EXPECT_FALSE(Asked());
    ASSERT_TRUE(Until([&] { return Asked(); }));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Sjis("変更したデータを保存しますか？")});
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Other");
    EXPECT_FALSE(form.session().Modified());
}

// Drags as the window system delivers them: to the window, at a point, where Qt finds the
// control under the pointer that takes drops.
class DragAndDrop {
  public:
    // Events go to the form's QWindow, so Qt dispatches them to the widget under at_.
    // windowHandle() is null until the form has a native window, which is why the form is shown
    // first.
    DragAndDrop(TForm1& form, QWidget* over, const std::vector<fs::path>& paths)
        : window_(form.windowHandle()), at_(over->mapTo(&form, over->rect().center())) {
        QList<QUrl> urls;
        for (const fs::path& p : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(p.string()));
        }
        data_.setUrls(urls);
        // A text payload is offered too, which a text field such as Edit1 could take instead of
        // the files.
        data_.setText(QStringLiteral("12345"));  // file managers add the path as text
    }

    struct Answer {
        bool accepted;
        Qt::DropAction proposed;
        Qt::DropAction action;
    };

    // Shift: the source proposes to move the file.
    Answer enter() {
        // Both copy and move are allowed. Shift makes move the proposed action, and the window
        // overrides it.
        QDragEnterEvent event(at_, Qt::CopyAction | Qt::MoveAction, &data_, Qt::LeftButton,
                              Qt::ShiftModifier);
        QCoreApplication::sendEvent(window_, &event);
        return {event.isAccepted(), event.proposedAction(), event.dropAction()};
    }
    Answer drop() {
        QDropEvent event(at_, Qt::CopyAction | Qt::MoveAction, &data_, Qt::LeftButton,
                         Qt::ShiftModifier);
        QCoreApplication::sendEvent(window_, &event);
        return {event.isAccepted(), event.proposedAction(), event.dropAction()};
    }

  private:
    QWindow* window_;
    QPoint at_;
    // One QMimeData is shared by enter and drop and stays alive while both events are sent.
    QMimeData data_;
};

TEST_F(MainWindowFilesTest, DragsAreTakenAsCopiesOfCsvFilesOnlyAndTheDayFieldPassesThemOn) {
    TForm1& form = Start();
    const MainWindowControls ui(form);
    form.show();
    QCoreApplication::processEvents();

    // A ".txt" drag is refused on entering.
    DragAndDrop text(form, ui.Label1, {Table("list.txt", "Text")});
    EXPECT_FALSE(text.enter().accepted);  // refused already on entering: no false cursor

    // The drag goes over Edit1, a field that takes text, with an upper-case ".CSV" file.
    DragAndDrop table(form, ui.Edit1, {Table("other.CSV", "Other")});
    const DragAndDrop::Answer entered = table.enter();
    ASSERT_EQ(entered.proposed, Qt::MoveAction);
    EXPECT_TRUE(entered.accepted);
    EXPECT_EQ(entered.action, Qt::CopyAction);  // never a move: the source keeps its file

    const QString fieldBefore = ui.Edit1->text();
    const DragAndDrop::Answer dropped = table.drop();
    EXPECT_TRUE(dropped.accepted);
    EXPECT_EQ(dropped.action, Qt::CopyAction);
    EXPECT_TRUE(Until([&] { return ui.Button1->text() == QStringLiteral("Other"); }));
    // The field's text is unchanged: the drop loaded the table and did not insert the "12345"
    // text.
    EXPECT_EQ(ui.Edit1->text(), fieldBefore);
    // The dropped file is still there, as a copy leaves it.
    EXPECT_TRUE(fs::exists(Folder() / "data" / "other.CSV"));
}

TEST_F(MainWindowFilesTest, ADroppedFileThatCannotBeReadChangesNothing) {
    fs::path first = Table("first.csv", "First");
    TForm1& form = Start({Arg(first)});
    form.show();
    // The drop of a file that does not exist is still accepted; the error message arrives later.
    EXPECT_TRUE(Drop(form, {Folder() / "missing.csv"}));
    ASSERT_TRUE(Until([&] { return Asked(); }));
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "First");
    EXPECT_EQ(form.session().CurrentFile(), first);
}

// --- save ----------------------------------------------------------------------------------

TEST_F(MainWindowFilesTest, SaveAsDefaultWritesTheDefaultFileAndKeepsTheCurrentFile) {
    fs::path first = Table("first.csv", "First");
    TForm1& form = Start({Arg(first)});
    LeaveUnsavedEdits(form);

    // Answer No: the default file is not written and the edits stay unsaved.
    dialogs_.answers = {Answer::No};
    form.runCommand([&form] { form.Save1Click(); });
    EXPECT_FALSE(fs::exists(form.session().DefaultTablePath()));
    EXPECT_TRUE(form.session().Modified());

    // No answer is left in the queue, and the confirmation goes through.
    form.runCommand([&form] { form.Save1Click(); });
    EXPECT_EQ(ReadBytes(Folder() / "lumivo.csv"), TableFileBytes(form.session().StringGrid1()));
    // Three messages: the question answered No, the one that went through, and the completion
    // note.
    ASSERT_EQ(dialogs_.messages.size(), 3u);
    EXPECT_EQ(dialogs_.messages[1].text, Sjis("標準設定としてLumivo.csvに保存しますか？"));
    EXPECT_EQ(dialogs_.messages[1].caption, Sjis("確認"));
    EXPECT_EQ(dialogs_.messages[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs_.messages[2].text,
              Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。"));
    EXPECT_EQ(dialogs_.messages[2].icon, MessageIcon::None);
    EXPECT_EQ(form.windowTitle(), Title());
    EXPECT_FALSE(form.session().Modified());
    // Saving as the default writes lumivo.csv, but CurrentFile and LastFolder keep the table
    // opened at start.
    EXPECT_EQ(form.session().CurrentFile(), first);
    EXPECT_EQ(form.session().LastFolder(), Folder() / "data" / "");
}

TEST_F(MainWindowFilesTest, SaveAsWritesTheChosenFileAndMakesItCurrent) {
    TForm1& form = Start();
    LeaveUnsavedEdits(form);
    fs::path target = Folder() / "out" / "mine.csv";
    // The folder must exist, because the dialog returns a path inside it.
    fs::create_directories(target.parent_path());
    dialogs_.files = {target};
    form.SaveAs1Click();

    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests[0].filter, Sjis("カンマ区切り文字ファイル(*.csv)|*.csv"));
    // The default suffix is given without a dot.
    EXPECT_EQ(dialogs_.fileRequests[0].defaultSuffix, "csv");
    // No file was opened, so the dialog starts in the default table's folder.
    EXPECT_EQ(dialogs_.fileRequests[0].folder, Folder() / "");
    EXPECT_EQ(ReadBytes(target), TableFileBytes(form.session().StringGrid1()));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{Sjis(target.string() + " に保存しました。")});
    EXPECT_FALSE(form.session().Modified());
    EXPECT_EQ(form.session().CurrentFile(), target);
    // LastFolder follows the folder of the saved file, trailing separator included.
    EXPECT_EQ(form.session().LastFolder(), target.parent_path() / "");
    EXPECT_EQ(form.windowTitle(), "mine.csv - " + Title());
}

TEST_F(MainWindowFilesTest, AFailedSaveKeepsModifiedAndTheOldFile) {
    TForm1& form = Start();
    const fs::path target = Folder() / "old.csv";
    const std::string old = TableText("Old", "File");
    // Both save commands run through one loop. Each pass first restores the target and the default
    // file to the same old bytes.
    struct Case {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"default", [&] { form.Save1Click(); }},
        {"save as", [&] { form.SaveAs1Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(target, old);
        WriteFile(form.session().DefaultTablePath(), old);
        dialogs_.messages.clear();
        dialogs_.files = {target};
        LeaveUnsavedEdits(form);
        {
            // A 7-byte limit, below the size of any table, makes the write fail partway. It is
            // scoped so that the files are read without it.
            const FileSizeLimit full(7);
            form.runCommand(c.save);
        }
        // Both files still hold their old bytes, so a failed save leaves them unchanged and the
        // edits stay unsaved.
        EXPECT_EQ(ReadBytes(target), old);
        EXPECT_EQ(ReadBytes(form.session().DefaultTablePath()), old);
        EXPECT_TRUE(form.session().Modified());
        EXPECT_EQ(dialogs_.messages.back().text, ErrorText("ストリームへの書き込みエラー"));
        EXPECT_EQ(form.windowTitle(), Title());
    }
}

// --- close ---------------------------------------------------------------------------------

TEST_F(MainWindowFilesTest, CloseWithoutEditsAsksNothingAndTheNextStartRestoresThePlacement) {
    TForm1& form = Start();
    EXPECT_FALSE(fs::exists(Ini()));
    // Moving and resizing before close gives the placement written to lumivo.ini: Top, Left and
    // Width as CRLF lines in that order.
    form.move(12, 34);
    form.resize(520, form.height());
    EXPECT_TRUE(RequestClose(form));
    EXPECT_TRUE(dialogs_.messages.empty());
    const std::string ini = ReadBytes(Ini());
    EXPECT_NE(ini.find("Top=34\r\nLeft=12\r\nWidth=520\r\n"), std::string::npos) << ini;

    // A second window built over the same folder reads the placement back.
    TForm1& next = Start();
    EXPECT_EQ(next.pos(), QPoint(12, 34));
    EXPECT_EQ(next.width(), 520);
}

TEST_F(MainWindowFilesTest, CloseWithEditsFollowsTheAnswer) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<fs::path> saveTo;  // answer of the save dialog, if it is shown
        bool closes;
        bool saved;
    };
    const fs::path good = Folder() / "closing.csv";
    // "blocker" is a regular file, so no file can be created under it.
    WriteFile(Folder() / "blocker", "");
    const fs::path bad = Folder() / "blocker" / "x.csv";  // a regular file is no folder
    // Cancel stays open. No closes without saving. Yes closes only when the save-as dialog returns
    // a path and the write succeeds.
    const Case cases[] = {
        {"cancel", Answer::Cancel, std::nullopt, false, false},
        {"no", Answer::No, std::nullopt, true, false},
        {"yes, dialog cancelled", Answer::Yes, std::nullopt, false, false},
        {"yes, saved", Answer::Yes, good, true, true},
        {"yes, save failed", Answer::Yes, bad, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Ini());
        fs::remove(good);
        // Fresh dialogs keep answers, file choices and records from the previous case out of this
        // one.
        dialogs_ = FakeDialogs();
        TForm1& form = Start();
        LeaveUnsavedEdits(form);
        dialogs_.answers = {c.answer};
        dialogs_.files = {c.saveTo};
        EXPECT_EQ(RequestClose(form), c.closes);
        ASSERT_FALSE(dialogs_.messages.empty());
        EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNoCancel);
        // The save-as dialog appears only after Yes.
        EXPECT_EQ(dialogs_.fileRequests.size(), c.answer == Answer::Yes ? 1u : 0u);
        EXPECT_EQ(fs::exists(good), c.saved);
        // The settings are written exactly when the window closes.
        EXPECT_EQ(fs::exists(Ini()), c.closes);
    }
}

// A save question answered はい and a save-as dialog then cancelled stops the command, whatever
// asked: the edits stay in the window and no file changes.
TEST_F(MainWindowFilesTest, ACancelledSaveAsAfterYesStopsCloseOpenAndDrop) {
    enum class Action { kClose, kOpen, kDrop };
    const struct {
        const char* what;
        Action action;
        bool edited;
        MessageButtons question;  // asked when edited
        bool goesOn;              // closed, or the other file loaded
    } cases[] = {
        {"close, edited", Action::kClose, true, MessageButtons::YesNoCancel, false},
        {"open, edited", Action::kOpen, true, MessageButtons::YesNo, false},
        {"drop, edited", Action::kDrop, true, MessageButtons::YesNo, false},
        {"close, unedited", Action::kClose, false, MessageButtons::Ok, true},
        {"open, unedited", Action::kOpen, false, MessageButtons::Ok, true},
        {"drop, unedited", Action::kDrop, false, MessageButtons::Ok, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Ini());
        // The tables are rewritten each case, so the byte checks below compare against a fresh
        // copy.
        const fs::path first = Table("first.csv", "First");
        const fs::path other = Table("other.csv", "Other");
        const std::string firstBytes = ReadBytes(first);
        const std::string otherBytes = ReadBytes(other);
        dialogs_ = FakeDialogs();
        TForm1& form = Start({Arg(first)});
        form.show();
        if (c.edited) {
            testing::EditFirstName(form, "Edited", true);
        }
        dialogs_.answers = {Answer::Yes};
        dialogs_.files = {other};  // the file to open
        if (c.edited) {
            // The cancelled save-as comes first in the queue, ahead of the file chosen in the open
            // dialog.
            dialogs_.files.push_front(std::nullopt);  // the save-as dialog, cancelled
        }

        bool closed = false;
        switch (c.action) {
            case Action::kClose:
                closed = RequestClose(form);
                break;
            case Action::kOpen:
                form.runCommand([&form] { form.Read1Click(); });
                break;
            case Action::kDrop:
                EXPECT_TRUE(Drop(form, {other}));
                // The wait ends on either outcome: a question when edited, or the loaded table
                // when not.
                EXPECT_TRUE(Until(
                    [&] { return Asked() || form.session().StringGrid1().cell(1, 0) == "Other"; }));
                break;
        }

        if (c.edited) {
            ASSERT_EQ(dialogs_.messages.size(), 1u);
            EXPECT_EQ(dialogs_.messages[0].text, Sjis("変更したデータを保存しますか？"));
            EXPECT_EQ(dialogs_.messages[0].buttons, c.question);
            // The open dialog is never shown once the save-as dialog has been cancelled.
            ASSERT_EQ(dialogs_.fileRequests.size(), 1u) << "the save-as dialog only";
        } else {
            EXPECT_TRUE(dialogs_.messages.empty());
        }
        const bool loaded = form.session().StringGrid1().cell(1, 0) == "Other";
        // For close, "goes on" means the window closed; for open and drop, that the other table
        // loaded.
        EXPECT_EQ(c.action == Action::kClose ? closed : loaded, c.goesOn);
        // lumivo.ini appears only when the window really closed.
        EXPECT_EQ(fs::exists(Ini()), c.action == Action::kClose && c.goesOn);
        if (!c.goesOn) {
            EXPECT_EQ(form.session().StringGrid1().cell(1, 0), "Edited");
            EXPECT_TRUE(form.session().Modified());
            EXPECT_EQ(form.windowTitle(), Title());
        }
        // Nothing on disk changed.
        EXPECT_EQ(ReadBytes(first), firstBytes);
        EXPECT_EQ(ReadBytes(other), otherBytes);
        std::vector<std::string> files;
        // Listing the data folder shows that no other file, such as a partial save, was left
        // behind.
        for (const auto& entry : fs::directory_iterator(Folder() / "data")) {
            files.push_back(entry.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"first.csv", "other.csv"}));
        // The window is destroyed here, before the next case rewrites its files.
        form_.reset();
    }
}

TEST_F(MainWindowFilesTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowCloses) {
    // "blocked" is a regular file, so lumivo.ini cannot be written beside the program. The close
    // is still accepted, and the failure is reported.
    WriteFile(Folder() / "blocked", "");
    const fs::path program = Folder() / "blocked" / "lumivo";
    TForm1& form = Start({}, program);
    EXPECT_TRUE(RequestClose(form));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{
                  ErrorText((Folder() / "blocked" / "lumivo.ini").string() + " に書き込めません")});
}

}  // namespace
}  // namespace lumivo
