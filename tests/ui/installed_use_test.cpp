// Portable and installed use of the whole main window: where a run's settings and default table
// go, and that the next start finds them.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "platform/files/file_locations.h"
#include "tests/support/url_recorder.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/xdg_sandbox.h"
#include "ui/dialogs/anniversary_window.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// Makes a folder and the folders in it ones that this user cannot write in: their permission
// bits for a user, a read-only bind mount for root, whom the bits do not stop. unavailable()
// says why not.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            SetFolderModes(0555);
            return;
        }
        if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            unavailable_ = std::string("bind mount: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
            unavailable_ = std::string("read-only remount: ") + std::strerror(errno);
        }
    }
    ~ReadOnlyFolder() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        } else if (::geteuid() != 0) {
            SetFolderModes(0755);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::string& unavailable() const { return unavailable_; }

  private:
    void SetFolderModes(mode_t mode) const {
        ::chmod(folder_.c_str(), mode);
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            if (entry.is_directory()) {
                ::chmod(entry.path().c_str(), mode);
            }
        }
    }

    fs::path folder_;
    bool mounted_ = false;
    std::string unavailable_;
};

// An install prefix in the test's folder: bin/lumivo and the installed help page.
class InstalledUseTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        fs::create_directories(folder_ / "prefix/bin");
        fs::create_directories(folder_ / "prefix/share/lumivo");
        WriteBytes(Installed(), "");
        WriteBytes(folder_ / "prefix/share/lumivo/lumivo.html", "<html></html>");
    }

    fs::path Installed() const { return folder_ / "prefix/bin/lumivo"; }
    fs::path Home() const { return xdg_.folder() / "home"; }
    fs::path Config() const { return xdg_.folder() / "config/lumivo/lumivo.ini"; }
    fs::path Data() const { return xdg_.folder() / "data/lumivo/lumivo.csv"; }

    TForm1& StartProgram(const fs::path& program) {
        form_.reset();
        form_ =
            std::make_unique<TForm1>(dialogs_, LocateFiles(program), std::vector<std::string>{});
        form_->show();
        QCoreApplication::processEvents();
        return *form_;
    }

    // One run as a user makes it: a new person, 標準設定として保存 answered Yes, the window
    // moved and widened, then closed. Returns the messages shown.
    std::vector<FakeDialogs::Shown> UseAndClose(const fs::path& program) {
        TForm1& form = StartProgram(program);
        dialogs_.messages.clear();
        LoadPersons(form, {{"ルミ", "るみ", "2000/1/2", ""}});
        FindControl<QAction>(form, "Save1")->trigger();
        form.move(123, 45);
        form.resize(520, form.height());
        form.close();
        QCoreApplication::processEvents();
        return dialogs_.messages;
    }

    XdgSandbox xdg_;
};

bool AnyError(const std::vector<FakeDialogs::Shown>& messages) {
    for (const auto& shown : messages) {
        if (shown.icon == MessageIcon::Error) {
            return true;
        }
    }
    return false;
}

TEST_F(InstalledUseTest, AReadOnlyProgramFolderKeepsTheUsersFilesInTheXdgFolders) {
    ReadOnlyFolder readOnly(folder_ / "prefix");
    if (!readOnly.unavailable().empty()) {
        GTEST_SKIP() << "no read-only program folder (" << readOnly.unavailable() << ")";
    }
    const std::vector<FakeDialogs::Shown> shown = UseAndClose(Installed());

    ASSERT_EQ(shown.size(), 2u);  // the question and the confirmation, no error
    EXPECT_FALSE(AnyError(shown));
    EXPECT_EQ(shown[1].text, Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。"));
    EXPECT_NE(ReadBytes(Data()).find(Sjis("ルミ,るみ,2000/1/2")), std::string::npos);
    EXPECT_NE(ReadBytes(Config()).find("[POSITION]\r\nTop=45\r\nLeft=123\r\nWidth="),
              std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "prefix/bin/lumivo.ini"));

    // The next start loads that table and puts the window back, still without a message.
    dialogs_.messages.clear();
    TForm1& next = StartProgram(Installed());
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(next.session().PersonCount(), 1);
    EXPECT_EQ(FindControl<QPushButton>(next, "Button1")->text(), U("ルミ"));
    EXPECT_EQ(next.pos(), QPoint(123, 45));
    // 520 rather than the design width 392; the window frame may count or not on this platform.
    EXPECT_NEAR(next.width(), 520, 8);

    // The help page is the installed one.
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
    FindControl<QAction>(next, "ProgramHelp1")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toLocalFile().toStdString(),
              (folder_ / "prefix/share/lumivo/lumivo.html").string());
}

TEST_F(InstalledUseTest, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
    const std::vector<FakeDialogs::Shown> shown = UseAndClose(Installed());

    EXPECT_FALSE(AnyError(shown));
    EXPECT_NE(ReadBytes(folder_ / "prefix/bin/lumivo.csv").find(Sjis("ルミ")), std::string::npos);
    EXPECT_NE(ReadBytes(folder_ / "prefix/bin/lumivo.ini").find("Left=123"), std::string::npos);
    EXPECT_FALSE(fs::exists(xdg_.folder() / "config/lumivo"));
    EXPECT_FALSE(fs::exists(xdg_.folder() / "data/lumivo"));
}

// Installed use: the table dialogs and the anniversary save start in the home folder; each then
// follows the folder the user picked.
TEST_F(InstalledUseTest, FileDialogsStartInTheHomeFolderUntilTheUserPicksAnother) {
    FileLocations where = InstalledLocations(Installed(), UserFoldersFromEnvironment());
    form_ = std::make_unique<TForm1>(dialogs_, where, std::vector<std::string>{});

    FindControl<QAction>(*form_, "Read1")->trigger();
    fs::create_directories(Home() / "tables");
    dialogs_.files.push_back(Home() / "tables/family.csv");
    FindControl<QAction>(*form_, "SaveAs1")->trigger();
    FindControl<QAction>(*form_, "Read1")->trigger();

    fs::create_directories(Home() / "events");
    dialogs_.files.push_back(Home() / "events/list.txt");
    testing::RunDialogCommand(*form_, &TForm1::Event1Click, [](QDialog* form4) {
        form4->findChild<QAction*>("SaveAs1")->trigger();
        form4->findChild<QAction*>("SaveAs1")->trigger();
        form4->close();
    });

    ASSERT_EQ(dialogs_.fileRequests.size(), 5u);
    EXPECT_EQ(dialogs_.fileRequests[0].folder, Home() / "");
    EXPECT_EQ(dialogs_.fileRequests[1].folder, Home() / "");
    EXPECT_EQ(dialogs_.fileRequests[2].folder, Home() / "tables/");
    EXPECT_EQ(dialogs_.fileRequests[3].folder, Home());
    EXPECT_EQ(dialogs_.fileRequests[4].folder, Home() / "events");
}

}  // namespace
}  // namespace lumivo::testing
