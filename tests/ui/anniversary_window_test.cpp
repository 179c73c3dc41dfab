#include "ui/dialogs/anniversary_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "calendar/day_serial.h"
#include "platform/program/app_error.h"
#include "platform/qt/text_bridge.h"
#include "platform/text/cp932.h"
#include "tests/support/file_size_limit.h"
#include "tests/ui/anniversary_window_fixture.h"
#include "tests/ui/main_window_controls.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// 太郎くん, born 1990-05-22, over the year from 2005-01-01.
constexpr const char* kTaroYear =
    "2005/03/03(木) 太郎くん 5,400日め\n"
    "2005/05/22(日) 太郎くん 5,480日め 15才誕生日\n"
    "2005/06/11(土) 太郎くん 5,500日め\n"
    "2005/09/19(月) 太郎くん 5,600日め\n"
    "2005/12/28(水) 太郎くん 5,700日め\n";

std::string WithCrLf(std::string_view utf8) {
    std::string out;
    for (char c : utf8) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return Sjis(out);
}

class AnniversaryWindowTest : public AnniversaryWindowFixture {
  protected:
    // A list made for the window, drawn as the main window has it drawn.
    void MakeList(const std::string& name) {
        document_.makeList({{name, "1990/5/22"}}, EncodeDay(2005, 1, 1), "/home/user/family.csv");
        form_.draw();
    }
    void FillTaro() { MakeList(Sjis("太郎くん")); }
    // Opens the window as the main window would, without blocking the test.
    void Open() {
        FillTaro();
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }
    void TypeIntoMemo(const QString& text) {
        MemoOf(form_)->setFocus();
        MemoOf(form_)->moveCursor(QTextCursor::End);
        QTest::keyClicks(MemoOf(form_), text);
    }
    // Text as an input method commits it: characters outside the keyboard's, line breaks.
    void InsertIntoMemo(const char* utf8) {
        MemoOf(form_)->moveCursor(QTextCursor::End);
        MemoOf(form_)->insertPlainText(QString::fromUtf8(utf8));
    }
};

TEST_F(AnniversaryWindowTest, ShowsTheYearOfAnniversariesUnderADatedCaption) {
    FillTaro();
    EXPECT_EQ(form_.windowTitle(), QString::fromUtf8("イベント表示 - 2005/01/01(土) から１年間"));
    EXPECT_EQ(MemoOf(form_)->toPlainText(), QString::fromUtf8(kTaroYear));
    EXPECT_FALSE(document_.modified());

    // The window can be copied from: select all, then copy.
    ActionOf(form_, "SelectAll1")->trigger();
    ActionOf(form_, "Copy1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(kTaroYear));
}

std::string Repeated(const char* utf8, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += utf8;
    }
    return Sjis(text);
}

// A name no real name comes near is shortened in the window's text, so that a table with a name
// of megabytes cannot stall the window; a name up to 256 bytes is shown whole.
TEST_F(AnniversaryWindowTest, ANameOfMegabytesIsShortenedInTheText) {
    const std::string ellipsis = Sjis("…");
    const struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {std::string(256, 'A'), std::string(256, 'A')},
        {std::string(257, 'A'), std::string(254, 'A') + ellipsis},
        {std::string(5 << 20, 'A'), std::string(254, 'A') + ellipsis},
        {Repeated("あ", 300), Repeated("あ", 127) + ellipsis},
        {"A" + Repeated("あ", 300), "A" + Repeated("あ", 126) + ellipsis},  // not half a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        MakeList(c.name);
        QString expected = QString::fromUtf8(kTaroYear);
        expected.replace(QString::fromUtf8("太郎くん"), ToQString(c.shown));
        EXPECT_EQ(MemoOf(form_)->toPlainText(), expected);
    }
}

TEST_F(AnniversaryWindowTest, SaveProposesTodayAndTheTableNameAndWritesCp932WithCrLf) {
    FillTaro();
    fs::path target = folder_ / "events.txt";
    dialogs_.files.push_back(target);
    ActionOf(form_, "SaveAs1")->trigger();

    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    const FileDialogRequest& request = dialogs_.fileRequests[0];
    EXPECT_EQ(request.title, Sjis("名前をつけて保存"));
    EXPECT_EQ(request.filter, Sjis("テキストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*"));
    EXPECT_EQ(request.defaultSuffix, "txt");
    EXPECT_EQ(request.folder, fs::path("/opt/lumivo"));
    EXPECT_EQ(request.proposedName, "20041018family");

    EXPECT_EQ(ReadBytes(target), WithCrLf(kTaroYear));
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, PathForMessage(target) + Sjis(" に保存しました。"));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::None);
}

TEST_F(AnniversaryWindowTest, AFailedSaveIsReportedAndLeavesTheOldFileAlone) {
    FillTaro();
    WriteBytes(folder_ / "occupied", "a file, not a folder");
    WriteBytes(folder_ / "old.txt", "old contents");
    struct Case {
        fs::path target;
        std::optional<std::size_t> byteLimit;
        std::string error;
    } cases[] = {
        {folder_ / "occupied" / "events.txt", std::nullopt,
         Sjis("ファイル ") + PathForMessage(folder_ / "occupied" / "events.txt") +
             Sjis(" を作成できません.")},
        {folder_ / "old.txt", 10, Sjis("ストリームへの書き込みエラー.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        dialogs_.messages.clear();
        dialogs_.files.push_back(c.target);
        {
            std::optional<FileSizeLimit> full;
            if (c.byteLimit) {
                full.emplace(*c.byteLimit);
            }
            ActionOf(form_, "SaveAs1")->trigger();
        }
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].text, c.error);
        EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    }
    EXPECT_EQ(ReadBytes(folder_ / "old.txt"), "old contents");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"occupied", "old.txt"}));
}

TEST_F(AnniversaryWindowTest, AFailureThatIsNotAnAppErrorIsReportedAndTheWindowStaysUsable) {
    Open();
    const fs::filesystem_error failure("disk gone", folder_ / "events.txt",
                                       std::make_error_code(std::errc::io_error));
    const std::string report = WithFullStop(Utf8ToCp932(failure.what()));
    for (QAction* command : {ActionOf(form_, "SaveAs1"), ActionOf(form_, "SaveICalendar1")}) {
        SCOPED_TRACE(command->text().toStdString());
        dialogs_.messages.clear();
        dialogs_.fileDialogError = failure;
        command->trigger();
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].text, report);
        EXPECT_EQ(dialogs_.messages[0].caption, ApplicationTitle());
        EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    }

    // Saving on closing: reported, and the window stays open with its edits.
    dialogs_.messages.clear();
    TypeIntoMemo(QStringLiteral("x"));
    dialogs_.fileDialogError = failure;
    form_.close();
    EXPECT_TRUE(form_.isVisible());
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[1].text, report);
    EXPECT_TRUE(document_.modified());
    EXPECT_TRUE(folder_.entries().empty());
}

TEST_F(AnniversaryWindowTest, ClosingAsksOnlyAfterAnEditAndNotAgainAfterNo) {
    Open();
    form_.close();  // no edits: closes without a question
    EXPECT_FALSE(form_.isVisible());
    EXPECT_TRUE(dialogs_.messages.empty());

    form_.show();
    TypeIntoMemo(QStringLiteral("x"));
    dialogs_.answers.push_back(Answer::No);
    form_.close();
    EXPECT_FALSE(form_.isVisible());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("イベント表が編集されています。名前を付けて保存しますか？"));
    EXPECT_EQ(dialogs_.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(dialogs_.fileRequests.empty());

    // Opened again without new edits: no question.
    form_.show();
    form_.close();
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(dialogs_.messages.size(), 1u);

    // A new list starts unedited as well.
    form_.show();
    TypeIntoMemo(QStringLiteral("y"));
    FillTaro();
    form_.close();
    EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST_F(AnniversaryWindowTest, YesSavesTheEditedTextAndACancelledDialogKeepsTheWindowAndTheEdits) {
    Open();
    TypeIntoMemo(QStringLiteral("memo"));
    fs::path target = folder_ / "edited.txt";
    dialogs_.files.push_back(target);
    form_.close();  // Yes is the default answer
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(ReadBytes(target), WithCrLf(std::string(kTaroYear) + "memo"));

    form_.show();
    TypeIntoMemo(QStringLiteral("!"));
    form_.close();  // Yes, then the save dialog is cancelled
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(MemoOf(form_)->toPlainText(), QString::fromUtf8(kTaroYear) + "memo!");
    EXPECT_TRUE(document_.modified());
    EXPECT_EQ(dialogs_.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs_.messages.size(), 3u);  // question, confirmation, question

    // The edits still count: the next close asks again, and No closes.
    dialogs_.answers.push_back(Answer::No);
    form_.close();
    EXPECT_FALSE(form_.isVisible());
    ASSERT_EQ(dialogs_.messages.size(), 4u);
    EXPECT_EQ(dialogs_.messages[3].text, dialogs_.messages[0].text);
    EXPECT_EQ(ReadBytes(target), WithCrLf(std::string(kTaroYear) + "memo"));
}

// Characters without a Shift-JIS form: the save names them (line and code point) before they
// would become "?", and the user may stop it there.
TEST_F(AnniversaryWindowTest, ASaveNamesTheCharactersItWouldWriteAsQuestionMarks) {
    Open();
    InsertIntoMemo("\n行 😀 é ?\n〜 ① 髙\n😀 한");
    const std::string question = Sjis(
        "次の文字はシフトJISにないため、「?」として保存されます。\n"
        "7行目: U+1F600\n7行目: U+00E9\n9行目: U+D55C\nこのまま保存しますか？");
    const fs::path target = folder_ / "events.txt";

    // No: nothing asked for, nothing written.
    dialogs_.answers.push_back(Answer::No);
    ActionOf(form_, "SaveAs1")->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, question);
    EXPECT_EQ(dialogs_.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(dialogs_.fileRequests.empty());
    EXPECT_TRUE(folder_.entries().empty());

    // Yes: written as the question said.
    dialogs_.files.push_back(target);
    ActionOf(form_, "SaveAs1")->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 3u);
    EXPECT_EQ(dialogs_.messages[1].text, question);
    EXPECT_EQ(dialogs_.messages[2].text, PathForMessage(target) + Sjis(" に保存しました。"));
    EXPECT_EQ(ReadBytes(target), WithCrLf(std::string(kTaroYear) + "\n行 ? ? ?\n～ ① 髙\n? ?"));

    // Stopped from the close question: the window and its edits stay.
    InsertIntoMemo("😀");
    dialogs_.messages.clear();
    dialogs_.answers = {Answer::Yes, Answer::No};
    form_.close();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(document_.modified());
    EXPECT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.fileRequests.size(), 1u);
}

TEST_F(AnniversaryWindowTest, ASaveOfCharactersThatShiftJisHoldsAsksNothingMore) {
    Open();
    // The input methods' 〜 and − are stored as the code page's ～ and －.
    InsertIntoMemo("〜−①髙ｱ\t?");
    dialogs_.files.push_back(folder_ / "events.txt");
    ActionOf(form_, "SaveAs1")->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(ReadBytes(folder_ / "events.txt"), WithCrLf(std::string(kTaroYear) + "～－①髙ｱ\t?"));
}

TEST_F(AnniversaryWindowTest, AFailedSaveOnClosingKeepsTheWindowOpenAndAsksAgainNextTime) {
    Open();
    TypeIntoMemo(QStringLiteral("x"));
    WriteBytes(folder_ / "occupied", "");
    dialogs_.files.push_back(folder_ / "occupied" / "events.txt");
    form_.close();
    EXPECT_TRUE(form_.isVisible());
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[1].icon, MessageIcon::Error);

    dialogs_.answers.push_back(Answer::No);
    form_.close();
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(dialogs_.messages.size(), 3u);
    EXPECT_EQ(dialogs_.messages[2].text, dialogs_.messages[0].text);
}

TEST_F(AnniversaryWindowTest, EscapeClosesThroughTheQuestion) {
    Open();
    TypeIntoMemo(QStringLiteral("x"));
    dialogs_.answers.push_back(Answer::No);
    QTest::keyClick(MemoOf(form_), Qt::Key_Escape);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(dialogs_.messages.size(), 1u);
}

// The main window's command: the working table from the reference date, shown modally.
class MainWindowAnniversariesTest : public AnniversaryWindowTest {
  protected:
    // Runs Event1 and, should the window open, looks at it and closes it.
    void RunEvent1() {
        InAnniversaryWindow([this](TForm4& window) {
            shown_ = window.isVisible();
            title_ = window.windowTitle();
            text_ = MemoOf(window)->toPlainText();
            ActionOf(window, "SaveAs1")->trigger();  // cancelled: only the request is recorded
        });
    }

    bool shown_ = false;
    QString title_;
    QString text_;
};

TEST_F(MainWindowAnniversariesTest, ShowsTheListForTheReferenceDateAndProposesTheTableName) {
    StartMainWindow();
    EXPECT_EQ(main_->findChild<TForm4*>(), nullptr) << "created when first opened";
    RunEvent1();
    EXPECT_TRUE(shown_);
    EXPECT_EQ(title_, QString::fromUtf8("イベント表示 - 2005/01/01(土) から１年間"));
    EXPECT_EQ(text_, QString::fromUtf8(kTaroYear));
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests[0].folder, folder_.path());
    EXPECT_EQ(dialogs_.fileRequests[0].proposedName, "20041018lumivo");  // lumivo.csv
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowAnniversariesTest, ARejectedBirthdayIsReportedAndTheWindowStaysHidden) {
    // Laid out at the start the birthday is reported too; Event1 reports it again.
    StartMainWindow("1990/13/1");
    RunEvent1();
    EXPECT_FALSE(shown_);
    EXPECT_TRUE(text_.isEmpty());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "'1990/13/1' is not a valid date.");
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace lumivo::testing
