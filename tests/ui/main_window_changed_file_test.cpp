// A table file that another program rewrote, replaced or created after the window read or saved
// it is replaced by a save only when the user answers はい to a question that says so.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "calendar/date_text_settings.h"
#include "platform/files/file_locations.h"
#include "platform/text/cp932.h"
#include "platform/time/clock.h"
#include "table/table_file.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_commands.h"
#include "ui/main/main_window.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;
using testing::FakeDialogs;
using testing::LeaveUnsavedEdits;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

std::string TableText(const std::string& first) {
    return Sjis("名前,読み,誕生日,星座\r\n") + first + ",r1,1990/01/02,\r\nBen,r2,1985/03/04,\r\n";
}

// What the other program writes: longer than any table the window saves here.
const std::string kOtherProgram = TableText("OtherProgramsVeryOwnPerson") + "# kept\r\n";

std::string Question(const fs::path& path) {
    return Sjis("ファイル " + path.string() +
                " は、読み込みまたは保存の後にほかのプログラムによって変更されています。\n"
                "上書きすると、その変更は失われます。上書きしますか？");
}

// Another program saving the file the way editors do: a new file renamed over the old one.
void ReplaceFromOutside(const fs::path& path, const std::string& bytes) {
    const fs::path temporary = path.string() + ".other";
    WriteBytes(temporary, bytes);
    fs::rename(temporary, path);
}

class ChangedTableFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetFixedToday(CivilDate{2024, 5, 1});
        DateTextSettings settings;
        FixProgramEntries(settings);
        InstallDateTextSettings(settings);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { SetFixedToday(std::nullopt); }

    TForm1& Start(std::vector<std::string> arguments = {}) {
        form_ = std::make_unique<TForm1>(dialogs_, LocateFiles(folder_ / "lumivo"), arguments);
        dialogs_.messages.clear();
        return *form_;
    }

    // The texts shown since the last call.
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const auto& m : dialogs_.messages) {
            texts.push_back(m.text);
        }
        dialogs_.messages.clear();
        return texts;
    }

    TempFolder folder_;
    FakeDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(ChangedTableFileTest, SaveAsOverAFileChangedOutsideAsksAndFollowsTheAnswer) {
    const fs::path file = folder_ / "family.csv";
    const fs::path other = folder_ / "other.csv";
    WriteBytes(file, TableText("Anna"));
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"rewritten in place", [&] { WriteBytes(file, kOtherProgram); }},
        {"replaced", [&] { ReplaceFromOutside(file, kOtherProgram); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, TableText("Anna"));
        TForm1& form = Start({file.string()});
        LeaveUnsavedEdits(form);
        Shown();
        c.change();

        // いいえ: the other program's file stays, and so do the edits.
        dialogs_.answers = {Answer::No};
        dialogs_.files = {file};
        form.SaveAs1Click();
        EXPECT_EQ(Shown(), std::vector<std::string>{Question(file)});
        EXPECT_EQ(ReadBytes(file), kOtherProgram);
        EXPECT_TRUE(form.session().Modified());

        // はい: saved.
        dialogs_.answers = {Answer::Yes};
        dialogs_.files = {file};
        form.SaveAs1Click();
        EXPECT_EQ(Shown(), (std::vector<std::string>{Question(file),
                                                     Sjis(file.string() + " に保存しました。")}));
        EXPECT_EQ(ReadBytes(file), TableFileBytes(form.session().StringGrid1()));
        EXPECT_FALSE(form.session().Modified());

        // A file saved by the window and not changed since is saved without the question, and so
        // is a file the window never read.
        for (const fs::path& target : {file, other, file}) {
            dialogs_.files = {target};
            form.SaveAs1Click();
            EXPECT_EQ(Shown(),
                      std::vector<std::string>{Sjis(target.string() + " に保存しました。")});
        }
        // Changed after the window saved it: asked again.
        WriteBytes(file, kOtherProgram);
        dialogs_.answers = {Answer::No};
        dialogs_.files = {file};
        form.SaveAs1Click();
        EXPECT_EQ(Shown(), std::vector<std::string>{Question(file)});
        EXPECT_EQ(ReadBytes(file), kOtherProgram);
        fs::remove(other);
    }
}

// The close's save question: はい, then いいえ to the changed file, keeps the window open with
// its edits, as a cancelled save dialog does.
TEST_F(ChangedTableFileTest, DecliningAtCloseKeepsTheWindowOpen) {
    const fs::path file = folder_ / "family.csv";
    WriteBytes(file, TableText("Anna"));
    TForm1& form = Start({file.string()});
    LeaveUnsavedEdits(form);
    Shown();
    WriteBytes(file, kOtherProgram);

    dialogs_.answers = {Answer::Yes, Answer::No};
    dialogs_.files = {file};
    QCloseEvent event;
    QCoreApplication::sendEvent(&form, &event);
    EXPECT_FALSE(event.isAccepted());
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], Question(file));
    EXPECT_EQ(ReadBytes(file), kOtherProgram);
    EXPECT_TRUE(form.session().Modified());
    EXPECT_FALSE(fs::exists(folder_ / "lumivo.ini"));
}

// 標準設定として保存: the default file read at start, or absent then, and written by another
// program since.
TEST_F(ChangedTableFileTest, SaveAsDefaultOverAChangedDefaultFileAsks) {
    const fs::path defaultFile = folder_ / "lumivo.csv";
    const std::string confirm = Sjis("標準設定としてLumivo.csvに保存しますか？");
    const std::string done = Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。");
    for (const bool presentAtStart : {true, false}) {
        SCOPED_TRACE(presentAtStart ? "read at start" : "absent at start");
        fs::remove(defaultFile);
        if (presentAtStart) {
            WriteBytes(defaultFile, TableText("Anna"));
        }
        TForm1& form = Start();
        WriteBytes(defaultFile, kOtherProgram);

        dialogs_.answers = {Answer::Yes, Answer::No};
        form.runCommand([&form] { form.Save1Click(); });
        EXPECT_EQ(Shown(), (std::vector<std::string>{confirm, Question(defaultFile)}));
        EXPECT_EQ(ReadBytes(defaultFile), kOtherProgram);

        dialogs_.answers = {Answer::Yes, Answer::Yes};
        form.runCommand([&form] { form.Save1Click(); });
        EXPECT_EQ(Shown(), (std::vector<std::string>{confirm, Question(defaultFile), done}));
        EXPECT_EQ(ReadBytes(defaultFile), TableFileBytes(form.session().StringGrid1()));

        dialogs_.answers = {Answer::Yes};
        form.runCommand([&form] { form.Save1Click(); });
        EXPECT_EQ(Shown(), (std::vector<std::string>{confirm, done}));
    }
}

}  // namespace
}  // namespace lumivo
