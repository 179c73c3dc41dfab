// Unsaved work at the end of a session: kept by a termination signal or the session manager's
// request to save, and offered back at the next start.

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/recovery_store.h"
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

    RecoveryStore Store() const { return RecoveryStore(sandbox_.folder() / "state" / "lumivo"); }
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
        form.guardSessionEnd();
        TForm4* shown = nullptr;
        EXPECT_EQ(RunUntilExit([&] {
                      WithEditedAnniversaries(form, [&](TForm4& form4) {
                          shown = &form4;
                          ::raise(caught);
                      });
                  }),
                  0);
        ASSERT_NE(shown, nullptr);
        TForm4& form4 = *shown;

        EXPECT_TRUE(dialogs_.messages.empty());  // nobody is asked
        ASSERT_TRUE(Store().read(RecoveryItem::Table));
        EXPECT_EQ(Store().read(RecoveryItem::Table)->bytes,
                  TableFileBytes(form.session().StringGrid1()));
        ASSERT_TRUE(Store().read(RecoveryItem::AnniversaryText));
        EXPECT_EQ(Store().read(RecoveryItem::AnniversaryText)->bytes, form4.textAsSaved());
        EXPECT_TRUE(form4.textAsSaved().ends_with("memo"));  // the typed edit
        EXPECT_TRUE(fs::exists(Settings()));
        form_.reset();
        Store().remove(RecoveryItem::Table);
        Store().remove(RecoveryItem::AnniversaryText);
        fs::remove(Settings());
    }
}

TEST_F(MainWindowRecoveryTest, ATerminationSignalWithNothingUnsavedKeepsNothing) {
    TForm1& form = StartShown();
    form.guardSessionEnd();
    EXPECT_EQ(RunUntilExit([] { ::raise(SIGTERM); }), 0);
    EXPECT_FALSE(Store().read(RecoveryItem::Table));
    EXPECT_FALSE(Store().read(RecoveryItem::AnniversaryText));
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
    const fs::path kept = sandbox_.folder() / "blocked" / "lumivo" / "unsaved-table.csv";
    EXPECT_EQ(dialogs_.messages[0].text, Sjis("ファイル " + kept.string() + " を作成できません."));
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
    ASSERT_TRUE(Store().read(RecoveryItem::Table));
    EXPECT_EQ(Store().read(RecoveryItem::Table)->bytes,
              TableFileBytes(form.session().StringGrid1()));
    EXPECT_TRUE(fs::exists(Settings()));
    EXPECT_TRUE(form.isVisible());  // the session manager ends the program later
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
        EXPECT_FALSE(Store().read(RecoveryItem::Table));  // the user decides instead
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
    EXPECT_FALSE(Store().read(RecoveryItem::AnniversaryText));
}

// --- the offer at the next start -----------------------------------------------------------

TEST_F(MainWindowRecoveryTest, YesTakesTheKeptTableAsAnUnsavedEdit) {
    const std::string kept = TableFileBytes(StartEdited().session().StringGrid1());
    form_.reset();
    Store().save(RecoveryItem::Table, kept);
    const std::time_t savedAt = Store().read(RecoveryItem::Table)->savedAt;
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
    EXPECT_FALSE(Store().read(RecoveryItem::Table));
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
        Store().save(RecoveryItem::Table, Sjis("名前\r\nゆう,ユウ,2001/02/03,\r\n"));
        TForm1& form = StartShown();
        const PersonTable samples = form.session().StringGrid1();
        dialogs_.answers = {c.answer};
        form.offerRecovery();
        EXPECT_EQ(form.session().StringGrid1(), samples);
        EXPECT_FALSE(form.session().Modified());
        EXPECT_EQ(Store().read(RecoveryItem::Table).has_value(), c.fileStays);
        form_.reset();
    }
}

TEST_F(MainWindowRecoveryTest, NothingKeptAsksNothing) {
    TForm1& form = StartShown();
    dialogs_.messages.clear();
    form.offerRecovery();
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowRecoveryTest, YesShowsTheKeptAnniversaryTextAsAnUnsavedEdit) {
    const std::string text = Sjis("2004/10/18(月) ゆう 1,000日目\r\nメモ\r\n");
    Store().save(RecoveryItem::AnniversaryText, text);
    TForm1& form = StartShown();
    dialogs_.messages.clear();
    dialogs_.answers = {Answer::Yes, Answer::No};  // the offer, then the window's close question

    bool shown = false;
    QTimer::singleShot(0, &form, [&] {
        auto* form4 = qobject_cast<TForm4*>(QApplication::activeModalWidget());
        ASSERT_NE(form4, nullptr) << "the anniversary window did not open";
        shown = form4->isVisible();
        EXPECT_EQ(MemoOf(*form4)->toPlainText(), U("2004/10/18(月) ゆう 1,000日目\nメモ\n"));
        EXPECT_TRUE(MemoOf(*form4)->document()->isModified());
        form4->close();
    });
    form.offerRecovery();

    EXPECT_TRUE(shown);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_NE(dialogs_.messages[0].text.find(Sjis("保存されていないイベント表があります。")),
              std::string::npos);
    EXPECT_EQ(dialogs_.messages[1].text,
              Sjis("イベント表が編集されています。名前を付けて保存しますか？"));
    EXPECT_FALSE(Store().read(RecoveryItem::AnniversaryText));
    EXPECT_FALSE(form.session().Modified());  // the table was not touched
}

}  // namespace
}  // namespace lumivo
