// Unsaved work at the end of a session: kept by a termination signal or the session manager's
// request to save, and offered back at the next start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lifecycle/recovery_store.h"
#include "platform/files/file_locations.h"
#include "platform/qt/text_bridge.h"
#include "table/table_file.h"
#include "tests/ui/main_window_commands.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/xdg_sandbox.h"
#include "ui/dialogs/anniversary_window.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;
using testing::LeaveUnsavedEdits;
using testing::MainWindowControls;
using testing::ReadBytes;
using testing::WriteBytes;

QString Title() {
    return ToQString(ApplicationTitle());
}

class MainWindowRecoveryTest : public testing::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        sandbox_.Set("XDG_STATE_HOME", sandbox_.folder() / "state");
    }

    fs::path RecoveryFolder() const { return sandbox_.folder() / "state" / "lumivo"; }
    // A run of the program that ended earlier: its recoveries are there at a start. Without a
    // program, one of the windows' own copy.
    RecoveryStore EarlierRun(const char* run = "00000000000000e1",
                             std::optional<fs::path> program = std::nullopt) const {
        return RecoveryStore(RecoveryFolder(), program.value_or(Program()), run);
    }
    // What the runs of the windows' copy kept of the item, newest first.
    std::vector<std::string> Kept(RecoveryItem item) const {
        std::vector<std::string> bytes;
        for (const Recovery& kept : EarlierRun().find(item)) {
            bytes.push_back(kept.bytes);
        }
        return bytes;
    }
    // Makes the earlier run's file of the item look written at the moment.
    void DateKept(const RecoveryStore& run, RecoveryItem item, std::time_t moment) const {
        const timespec times[2] = {{moment, 0}, {moment, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, run.path(item).c_str(), times, 0), 0);
    }
    fs::path Settings() const { return folder_ / "lumivo.ini"; }

    // A window showing the samples, then edited in the settings dialog: two persons of its own.
    TForm1& StartEdited() {
        TForm1& form = StartShown();
        LoadPersons(form,
                    {{"ゆう", "ユウ", "2001/02/03", ""}, {"健太", "ケンタ", "1999/12/31", ""}});
        LeaveUnsavedEdits(form);
        dialogs_.messages.clear();
        return form;
    }

    static QPlainTextEdit* MemoOf(TForm4& form4) {
        return form4.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    }

    // Opens the form's anniversary window as the user does (イベント作成), types a line into its
    // list and runs `then` while the window shows.
    static void WithEditedAnniversaries(TForm1& form, const std::function<void(TForm4&)>& then) {
        QTimer::singleShot(0, &form, [&then] {
            auto* form4 = qobject_cast<TForm4*>(QApplication::activeModalWidget());
            ASSERT_NE(form4, nullptr) << "the anniversary window did not open";
            QPlainTextEdit* memo = MemoOf(*form4);
            memo->setFocus();
            memo->moveCursor(QTextCursor::End);
            QTest::keyClicks(memo, "memo");
            then(*form4);
        });
        form.runCommand([&form] { form.Event1Click(); });
    }

    // Runs the event loop until the program asks to end; the exit status it asked for.
    static int RunUntilExit(const std::function<void()>& first) {
        QTimer::singleShot(0, first);
        QTimer hangGuard;
        hangGuard.setSingleShot(true);
        QObject::connect(&hangGuard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        hangGuard.start(60000);
        return QCoreApplication::exec();
    }

    testing::XdgSandbox sandbox_;
};

// --- the end of a session ------------------------------------------------------------------

TEST_F(MainWindowRecoveryTest, ATerminationSignalKeepsTheEditsWritesTheSettingsAndEnds) {
    for (const int caught : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(caught);
        TForm1& form = StartEdited();
        form.guardUnsavedWork();
        TForm4* shown = nullptr;
        EXPECT_EQ(RunUntilExit([&] {
                      WithEditedAnniversaries(form, [&](TForm4& form4) {
                          shown = &form4;
                          ::raise(caught);
                      });
                  }),
                  0);
        ASSERT_NE(shown, nullptr);

        EXPECT_TRUE(dialogs_.messages.empty());  // nobody is asked
        EXPECT_EQ(Kept(RecoveryItem::Table),
                  std::vector<std::string>{TableFileBytes(form.session().StringGrid1())});
        const std::optional<std::string> unsaved = form.session().anniversaries().unsavedBytes();
        ASSERT_TRUE(unsaved.has_value());
        EXPECT_EQ(Kept(RecoveryItem::AnniversaryText), std::vector<std::string>{*unsaved});
        EXPECT_TRUE(unsaved->ends_with("memo"));  // the typed edit
        EXPECT_TRUE(fs::exists(Settings()));
        form_.reset();
        fs::remove_all(RecoveryFolder());
        fs::remove(Settings());
    }
}

// A log-out's TERM and HUP, or a user's kill repeated: the program ends only once the edits are
// kept, and the file is complete.
TEST_F(MainWindowRecoveryTest, ABurstOfSignalsEndsTheProgramOnlyOnceTheEditsAreKept) {
    TForm1& form = StartEdited();
    form.guardUnsavedWork();
    EXPECT_EQ(RunUntilExit([] {
                  for (int i = 0; i < 100; ++i) {
                      ::raise(SIGTERM);
                      ::raise(SIGHUP);
                  }
              }),
              0);
    EXPECT_EQ(Kept(RecoveryItem::Table),
              std::vector<std::string>{TableFileBytes(form.session().StringGrid1())});
    EXPECT_EQ(std::distance(fs::directory_iterator(RecoveryFolder()), fs::directory_iterator()),
              1);  // no temporary left
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowRecoveryTest, ATerminationSignalWithNothingUnsavedKeepsNothing) {
    TForm1& form = StartShown();
    form.guardUnsavedWork();
    EXPECT_EQ(RunUntilExit([] { ::raise(SIGTERM); }), 0);
    EXPECT_TRUE(Kept(RecoveryItem::Table).empty());
    EXPECT_TRUE(Kept(RecoveryItem::AnniversaryText).empty());
    EXPECT_TRUE(fs::exists(Settings()));
    EXPECT_TRUE(dialogs_.messages.empty());
}

// Edits that cannot be kept are never dropped: the error shows, then the close question.
TEST_F(MainWindowRecoveryTest, EditsThatCannotBeKeptLeadToTheCloseQuestion) {
    WriteBytes(sandbox_.folder() / "blocked", "");
    sandbox_.Set("XDG_STATE_HOME", sandbox_.folder() / "blocked");
    TForm1& form = StartEdited();
    dialogs_.answers = {Answer::Cancel};
    form.endWithoutQuestions(true);

    ASSERT_EQ(dialogs_.messages.size(), 2u);
    ASSERT_EQ(dialogs_.messages[0].text.rfind(
                  Sjis("ファイル ") + (sandbox_.folder() / "blocked").string() + "/", 0),
              0u);
    EXPECT_TRUE(dialogs_.messages[0].text.ends_with("-table.csv" + Sjis(" を作成できません.")));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs_.messages[1].text, Sjis("変更したデータを保存しますか？"));
    EXPECT_EQ(dialogs_.messages[1].buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(form.isVisible());  // cancelled: the program goes on, the edits with it
    EXPECT_TRUE(form.session().Modified());
}

TEST_F(MainWindowRecoveryTest, ASessionManagerThatAllowsNoQuestionGetsTheEditsKept) {
    TForm1& form = StartEdited();
    EXPECT_TRUE(form.commitSessionData(false));
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(Kept(RecoveryItem::Table),
              std::vector<std::string>{TableFileBytes(form.session().StringGrid1())});
    EXPECT_TRUE(fs::exists(Settings()));
    EXPECT_TRUE(form.isVisible());  // the session manager ends the program later

    // The end was called off and the user saved: a later end keeps nothing, and what was kept
    // is no longer offered.
    dialogs_.answers = {Answer::Yes};
    form.runCommand([&form] { form.Save1Click(); });
    ASSERT_FALSE(form.session().Modified());
    EXPECT_TRUE(form.commitSessionData(false));
    EXPECT_TRUE(Kept(RecoveryItem::Table).empty());
}

TEST_F(MainWindowRecoveryTest, ASessionManagerThatAllowsQuestionsGetsTheCloseQuestion) {
    struct Case {
        Answer answer;
        bool sessionMayEnd;
    };
    for (const Case c : {Case{Answer::Cancel, false}, Case{Answer::No, true}}) {
        TForm1& form = StartEdited();
        dialogs_.answers = {c.answer};
        EXPECT_EQ(form.commitSessionData(true), c.sessionMayEnd);
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].text, Sjis("変更したデータを保存しますか？"));
        EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_TRUE(Kept(RecoveryItem::Table).empty());  // the user decides instead
        EXPECT_EQ(fs::exists(Settings()), c.sessionMayEnd);
        form_.reset();
    }
}

TEST_F(MainWindowRecoveryTest, TheAnniversaryWindowAsksFirstWhenQuestionsAreAllowed) {
    TForm1& form = StartShown();
    dialogs_.messages.clear();
    dialogs_.answers = {Answer::No};
    TForm4* shown = nullptr;
    bool sessionMayEnd = false;
    WithEditedAnniversaries(form, [&](TForm4& form4) {
        shown = &form4;
        sessionMayEnd = form.commitSessionData(true);
    });
    ASSERT_NE(shown, nullptr);
    TForm4& form4 = *shown;
    EXPECT_TRUE(sessionMayEnd);
    ASSERT_EQ(dialogs_.messages.size(), 1u);  // the table holds no edit: no second question
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("イベント表が編集されています。名前を付けて保存しますか？"));
    EXPECT_FALSE(form4.isVisible());
    EXPECT_TRUE(Kept(RecoveryItem::AnniversaryText).empty());
}

// --- the offer at the next start -----------------------------------------------------------

TEST_F(MainWindowRecoveryTest, YesTakesTheKeptTableAsAnUnsavedEdit) {
    const std::string kept = TableFileBytes(StartEdited().session().StringGrid1());
    form_.reset();
    EarlierRun().save(RecoveryItem::Table, kept);
    DateKept(EarlierRun(), RecoveryItem::Table, 1098133530);
    const std::time_t savedAt = 1098133530;
    // The user's table named on the command line stays as it is.
    const fs::path own = folder_ / "family.csv";
    const std::string ownBytes = Sjis("名前,読み,誕生日,星座\r\n太郎,タロウ,1990/5/22,\r\n");
    WriteBytes(own, ownBytes);

    TForm1& form = Start({own.string()});
    form.show();
    dialogs_.messages.clear();
    dialogs_.answers = {Answer::Yes};
    form.offerRecovery();

    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("前回の終了時（" + LocalMinuteText(savedAt) +
                   "）の保存されていないデータがあります。\n復元しますか？"));
    EXPECT_EQ(dialogs_.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNo);

    EXPECT_EQ(TableFileBytes(form.session().StringGrid1()), kept);
    EXPECT_TRUE(form.session().Modified());
    EXPECT_EQ(form.windowTitle(), Title());
    MainWindowControls controls(form);
    EXPECT_EQ(controls.Button1->text(), U("ゆう"));
    EXPECT_EQ(controls.Button2->text(), U("健太"));
    EXPECT_TRUE(Kept(RecoveryItem::Table).empty());
    EXPECT_EQ(ReadBytes(own), ownBytes);
    EXPECT_EQ(form.session().CurrentFile(), own);
    EXPECT_FALSE(fs::exists(folder_ / "lumivo.csv"));
}

TEST_F(MainWindowRecoveryTest, NoRemovesTheKeptTableAndAnUnansweredQuestionKeepsIt) {
    struct Case {
        Answer answer;  // Ok: the question was closed by the program's end, not answered
        bool fileStays;
    };
    for (const Case c : {Case{Answer::No, false}, Case{Answer::Ok, true}}) {
        EarlierRun().save(RecoveryItem::Table, Sjis("名前\r\nゆう,ユウ,2001/02/03,\r\n"));
        TForm1& form = StartShown();
        const PersonTable samples = form.session().StringGrid1();
        dialogs_.answers = {c.answer};
        form.offerRecovery();
        EXPECT_EQ(form.session().StringGrid1(), samples);
        EXPECT_FALSE(form.session().Modified());
        EXPECT_EQ(Kept(RecoveryItem::Table).size(), c.fileStays ? 1u : 0u);
        form_.reset();
    }
}

// Two windows of one copy of the program (two runs), both ended before they saved: each keeps
// its own table, and later starts offer both, newest first.
TEST_F(MainWindowRecoveryTest, TheEditsOfTwoRunsOfOneCopyAreBothKeptAndOffered) {
    TForm1& first = StartEdited();
    const std::string firstTable = TableFileBytes(first.session().StringGrid1());
    TForm1 second(dialogs_, LocateFiles(Program()), {});
    second.show();
    LoadPersons(second, {{"花子", "ハナコ", "1980/4/1", ""}});
    LeaveUnsavedEdits(second);
    const std::string secondTable = TableFileBytes(second.session().StringGrid1());
    ASSERT_NE(firstTable, secondTable);
    first.keepUnsavedWork();
    second.keepUnsavedWork();
    ASSERT_EQ(Kept(RecoveryItem::Table).size(), 2u);
    for (const Recovery& kept : EarlierRun().find(RecoveryItem::Table)) {
        const std::time_t moment = kept.bytes == secondTable ? 2000 : 1000;
        const timespec times[2] = {{moment, 0}, {moment, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, kept.path.c_str(), times, 0), 0);
    }
    form_.reset();

    // One working table: yes takes the newest, the other waits.
    dialogs_.messages.clear();
    dialogs_.answers = {Answer::Yes};
    StartShown().offerRecovery();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find(LocalMinuteText(2000)), std::string::npos);
    EXPECT_EQ(TableFileBytes(form_->session().StringGrid1()), secondTable);
    EXPECT_EQ(Kept(RecoveryItem::Table), std::vector<std::string>{firstTable});
    form_.reset();

    dialogs_.messages.clear();
    dialogs_.answers = {Answer::Yes};
    StartShown().offerRecovery();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find(LocalMinuteText(1000)), std::string::npos);
    EXPECT_EQ(TableFileBytes(form_->session().StringGrid1()), firstTable);
    EXPECT_TRUE(Kept(RecoveryItem::Table).empty());
}

// Another copy of the program (another folder) is never offered this copy's recoveries, and its
// no removes nothing of this copy's; this copy's no goes on to the next of its own.
TEST_F(MainWindowRecoveryTest, NoRemovesOnlyWhatWasOfferedAndOnlyOwnRunsAreOffered) {
    const fs::path otherCopy = folder_ / "other" / "lumivo";
    const RecoveryStore other = EarlierRun("00000000000000b1", otherCopy);
    other.save(RecoveryItem::Table, Sjis("名前\r\n花子,ハナコ,1980/4/1,\r\n"));
    other.save(RecoveryItem::AnniversaryText, "other list");
    EarlierRun("0000000000000001")
        .save(RecoveryItem::Table, Sjis("名前\r\nゆう,ユウ,2001/02/03,\r\n"));
    EarlierRun("0000000000000002")
        .save(RecoveryItem::Table, Sjis("名前\r\n健太,ケンタ,1999/12/31,\r\n"));

    TForm1& form = StartShown();
    const PersonTable samples = form.session().StringGrid1();
    dialogs_.messages.clear();
    dialogs_.answers = {Answer::No, Answer::No};
    form.offerRecovery();

    EXPECT_EQ(dialogs_.messages.size(), 2u);  // the two runs of this copy, nothing else
    EXPECT_EQ(form.session().StringGrid1(), samples);
    EXPECT_TRUE(Kept(RecoveryItem::Table).empty());
    ASSERT_EQ(other.find(RecoveryItem::Table).size(), 1u);
    EXPECT_EQ(other.find(RecoveryItem::Table)[0].bytes, Sjis("名前\r\n花子,ハナコ,1980/4/1,\r\n"));
    ASSERT_EQ(other.find(RecoveryItem::AnniversaryText).size(), 1u);
}

TEST_F(MainWindowRecoveryTest, NothingKeptAsksNothing) {
    TForm1& form = StartShown();
    dialogs_.messages.clear();
    form.offerRecovery();
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowRecoveryTest, YesShowsTheKeptAnniversaryTextAsAnUnsavedEdit) {
    const std::string text = Sjis("2004/10/18(月) ゆう 1,000日目\r\nメモ\r\n");
    EarlierRun().save(RecoveryItem::AnniversaryText, text);
    TForm1& form = StartShown();
    dialogs_.messages.clear();
    dialogs_.answers = {Answer::Yes, Answer::No};  // the offer, then the window's close question

    bool shown = false;
    QTimer::singleShot(0, &form, [&] {
        auto* form4 = qobject_cast<TForm4*>(QApplication::activeModalWidget());
        ASSERT_NE(form4, nullptr) << "the anniversary window did not open";
        shown = form4->isVisible();
        EXPECT_EQ(MemoOf(*form4)->toPlainText(), U("2004/10/18(月) ゆう 1,000日目\nメモ\n"));
        EXPECT_TRUE(form.session().anniversaries().modified());
        form4->close();
    });
    form.offerRecovery();

    EXPECT_TRUE(shown);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_NE(dialogs_.messages[0].text.find(Sjis("保存されていないイベント表があります。")),
              std::string::npos);
    EXPECT_EQ(dialogs_.messages[1].text,
              Sjis("イベント表が編集されています。名前を付けて保存しますか？"));
    EXPECT_TRUE(Kept(RecoveryItem::AnniversaryText).empty());
    EXPECT_FALSE(form.session().Modified());  // the table was not touched
}

}  // namespace
}  // namespace lumivo
