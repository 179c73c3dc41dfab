// A program folder whose name is not UTF-8 (a Windows archive unpacked with Shift-JIS names):
// the help page's address names the file byte for byte, and the file dialogs start in the folder
// and hand back paths in it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/help_page.h"
#include "platform/qt/toolkit_state.h"
#include "platform/qt/user_dialogs.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"
#include "tests/support/url_recorder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// テーブル in Shift-JIS: not UTF-8.
constexpr const char* kSjisName = "\x83\x65\x81\x5B\x83\x75\x83\x8B";

TEST(HelpPageTest, TheAddressOfAPageInAFolderNamedInShiftJisNamesItsBytes) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
    OpenHelpPage(fs::path("/tmp") / kSjisName / "lumivo.html", nullptr, {});
    OpenHelpPage("/opt/ルミボ 1.9/lumivo.html", nullptr, {});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0].toEncoded(), "file:///tmp/%83e%81%5B%83u%83%8B/lumivo.html");
    EXPECT_EQ(recorder.opened[1],
              QUrl::fromLocalFile(QStringLiteral("/opt/ルミボ 1.9/lumivo.html")));
}

class DialogFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LeaveNoToolkitState();  // nothing of the dialogs' state in the user's folders
        fs::create_directories(folder_);
        WriteBytes(folder_ / "lumivo.csv", "");
    }

    // Runs a file dialog of the program; answer() is given the dialog once it shows.
    std::optional<fs::path> Choose(bool save, const std::function<void(QFileDialog&)>& answer) {
        QTimer::singleShot(0, [&answer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        FileDialogRequest request;
        request.filter = Sjis("カンマ区切り文字ファイル(*.csv)|*.csv");
        request.defaultSuffix = "csv";
        request.folder = folder_;
        return save ? SystemDialogs().chooseFileToSave(nullptr, request)
                    : SystemDialogs().chooseFileToOpen(nullptr, request);
    }

    TempFolder temp_;
    const fs::path folder_ = temp_ / kSjisName;
};

TEST_F(DialogFolderTest, TheDialogsStartInTheFolderAndReturnItsBytes) {
    QStringList listed;
    const std::optional<fs::path> opened = Choose(false, [&listed](QFileDialog& dialog) {
        listed = dialog.directory().entryList(QDir::Files);
        dialog.selectFile(QStringLiteral("lumivo.csv"));
        static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    });
    EXPECT_EQ(listed, QStringList{QStringLiteral("lumivo.csv")});
    EXPECT_EQ(opened, folder_ / "lumivo.csv");

    const std::optional<fs::path> saved = Choose(true, [](QFileDialog& dialog) {
        dialog.selectFile(QStringLiteral("家族"));
        static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    });
    EXPECT_EQ(saved, folder_ / "家族.csv");
}

}  // namespace
}  // namespace lumivo::testing
