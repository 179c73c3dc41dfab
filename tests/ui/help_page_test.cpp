// The help command and the desktop's opener: the page is handed to xdg-open, and a page that
// cannot be opened (no opener, an opener that cannot start or that ends with an error status, as
// xdg-open does on a desktop without a browser) is reported with its path.

#include "platform/desktop/help_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"
#include "tests/support/url_recorder.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/xdg_sandbox.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

const char* const kPage = "/opt/ルミボ 1.9/lumivo.html";

// A stand-in xdg-open, alone on PATH: it records the address it was given, then runs body.
class OpenerTest : public ::testing::Test {
  protected:
    void UseOpener(const std::string& body) {
        const fs::path bin = folder_ / "bin";
        fs::create_directories(bin);
        WriteBytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" +
                                         (folder_ / "opened").string() + "'\n" + body + "\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        sandbox_.Set("PATH", bin);
    }

    // Opens the page; the message of a failure, once the opener has ended.
    std::optional<std::string> Open() {
        std::optional<std::string> failure;
        bool ended = false;
        QObject owner;
        OpenHelpPage(kPage, &owner, [&failure](const std::string& message) { failure = message; });
        // The opener's process is a child of owner until it has ended and been let go.
        ended = QTest::qWaitFor([&owner] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return owner.children().isEmpty();
        });
        EXPECT_TRUE(ended) << "the opener did not end";
        return failure;
    }

    std::string Opened() const { return ReadBytes(folder_ / "opened"); }

    TempFolder folder_;
    XdgSandbox sandbox_;
};

TEST_F(OpenerTest, AnOpenerThatFailsGetsTheMessageNamingThePage) {
    const std::string message = Sjis("ヘルプのページ /opt/ルミボ 1.9/lumivo.html を開けません");
    struct Case {
        const char* body;
        bool fails;
    } cases[] = {
        {"exit 0", false},
        {"exit 3", true},  // xdg-open: no program to open the page with
        {"exit 1", true},
        {"kill -KILL $$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        UseOpener(c.body);
        const std::optional<std::string> failure = Open();
        EXPECT_EQ(Opened(),
                  QUrl::fromLocalFile(QString::fromUtf8(kPage)).toEncoded().toStdString());
        EXPECT_EQ(failure, c.fails ? std::optional<std::string>(message) : std::nullopt);
    }
}

TEST_F(OpenerTest, AnOpenerThatCannotStartGetsTheMessage) {
    UseOpener("");
    WriteBytes(folder_ / "bin/xdg-open", "#!/nonexistent/shell\n");
    EXPECT_EQ(Open(), Sjis("ヘルプのページ /opt/ルミボ 1.9/lumivo.html を開けません"));
}

// Without xdg-open, Qt's own way is asked; nothing on the offscreen platform opens documents.
TEST(HelpPageTest, WithoutAnOpenerThePageIsReportedAtOnce) {
    UrlRecorder noOpener;  // PATH names no folder
    QObject owner;
    try {
        OpenHelpPage(kPage, &owner, [](const std::string&) { ADD_FAILURE() << "reported later"; });
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), Sjis("ヘルプのページ /opt/ルミボ 1.9/lumivo.html を開けません"));
    }
}

// The main window's help command shows the failure as its own error, with the path.
class HelpCommandTest : public MainWindowTest {};

TEST_F(HelpCommandTest, AFailingOpenerIsShownAsTheCommandsError) {
    XdgSandbox sandbox;
    const fs::path bin = folder_ / "bin";
    fs::create_directories(bin);
    WriteBytes(bin / "xdg-open", "#!/bin/sh\nexit 3\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    sandbox.Set("PATH", bin);
    TForm1& form = Start();
    FindControl<QAction>(form, "ProgramHelp1")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs_.messages.empty(); }));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(
        dialogs_.messages[0].text,
        Sjis("ヘルプのページ ") + PathForMessage(folder_ / "lumivo.html") + Sjis(" を開けません."));
}

}  // namespace
}  // namespace lumivo::testing
