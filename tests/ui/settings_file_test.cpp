/*
 * Tests the settings file kept beside a portable program or in the user's config folder.
 * WriteSettings writes a CRLF INI with a [PROGRAM] section and a [POSITION] section holding Top,
 * Left and Width, and ReadSettings places a widget from it. The fixture gives each test a temp
 * folder with portable locations for a program named lumivo, and a 420 by 400 window whose centred
 * position on the primary screen is computed for comparison. The cases cover first runs, fallbacks
 * for each key, non-regular or oversized files, clamping of extreme numbers, failed writes, line
 * breaks in folder names and a program folder removed while the program ran.
 */
#include "ui/main/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <filesystem>

#include "platform/program/app_error.h"
#include "platform/program/program_version.h"
#include "platform/qt/window_placement.h"
#include "platform/text/cp932.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

TEST(SettingsPath, ReplacesOrAddsTheExtension) {
    // The extension is replaced when there is one and added otherwise. The dot in v1.2 is in the
    // folder name, not the file name, and is left alone.
    EXPECT_EQ(SettingsPath("/opt/tools/lumivo"), fs::path("/opt/tools/lumivo.ini"));
    EXPECT_EQ(SettingsPath("/opt/v1.2/Lumivo.bin"), fs::path("/opt/v1.2/Lumivo.ini"));
}

class SettingsFileTest : public ::testing::Test {
  protected:
    // Centring expects this size. For example, a 1920 by 1080 screen at 0,0 puts the top at (1080
    // - 400) / 2 = 340.
    void SetUp() override { window_.resize(420, 400); }

    const fs::path& Folder() const { return folder_.path(); }
    fs::path Program() const { return Folder() / "lumivo"; }
    // Portable locations put the settings file beside the program, which is what Ini() names.
    FileLocations Where() const { return PortableLocations(Program()); }
    fs::path Ini() const { return Folder() / "lumivo.ini"; }

    void WriteIni(const std::string& text) const { testing::WriteBytes(Ini(), text); }
    std::string IniText() const { return testing::ReadBytes(Ini()); }
    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }
    // Uses integer division, the same as the expected centring of an odd difference.
    int CentredTop() const { return Screen().top() + (Screen().height() - window_.height()) / 2; }
    int CentredLeft() const { return Screen().left() + (Screen().width() - window_.width()) / 2; }

    testing::TempFolder folder_;
    QWidget window_;
};

TEST_F(SettingsFileTest, FirstRunCentresTheWindowAndCreatesNoFile) {
    ReadSettings(window_, Where());
    EXPECT_EQ(window_.y(), CentredTop());
    EXPECT_EQ(window_.x(), CentredLeft());
    EXPECT_EQ(window_.width(), 420);
    EXPECT_FALSE(fs::exists(Ini()));
}

// The window is moved partly off screen to a negative Left, which must survive the round trip.
TEST_F(SettingsFileTest, WritesTheSixKeysAndRestoresThePlacement) {
    window_.setGeometry(-30, 57, 512, 400);
    WriteSettings(window_, Where());
    const std::string folder = Folder().string() + "/";
    // Path is the program folder with a trailing slash, and Version is V followed by the short
    // version.
    EXPECT_EQ(IniText(), "[PROGRAM]\r\nName=lumivo\r\nPath=" + folder + "\r\nVersion=V" +
                             kProgramShortVersion +
                             "\r\n"
                             "[POSITION]\r\nTop=57\r\nLeft=-30\r\nWidth=512\r\n");

    QWidget next;
    next.resize(420, 400);
    ReadSettings(next, Where());
    EXPECT_EQ(next.pos(), QPoint(-30, 57));
    EXPECT_EQ(next.width(), 512);

    // A second close replaces the values in place.
    window_.move(5, 6);
    WriteSettings(window_, Where());
    // The second write replaces the values rather than appending a second [POSITION] section.
    EXPECT_NE(IniText().find("[POSITION]\r\nTop=6\r\nLeft=5\r\nWidth=512\r\n"), std::string::npos);
}

// Each key that is unreadable, out of range or missing falls back on its own. Top centres, Left
// centres and Width keeps the current 420. Accepted forms include $20 as hexadecimal 32, 0x10 as
// 16 and a leading space before 7. 4.5, an empty value, 99999999999 and keys outside [POSITION]
// are rejected.
TEST_F(SettingsFileTest, EachValueFallsBackOnItsOwn) {
    struct Case {
        const char* ini;
        int top;  // INT32_MIN: centred
        int left;
        int width;
    } cases[] = {
        {"[POSITION]\nTop=abc\nLeft=10\nWidth=600\n", INT32_MIN, 10, 600},
        {"[POSITION]\nTop=1\nLeft=$20\n", 1, 32, 420},
        {"[POSITION]\nTop=0x10\nLeft=-50\nWidth=4.5\n", 16, -50, 420},
        {"[POSITION]\nTop=99999999999\nLeft= 7\nWidth=\n", INT32_MIN, 7, 420},
        {"[OTHER]\nTop=1\nLeft=2\nWidth=700\n", INT32_MIN, INT32_MIN, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        QWidget window;
        window.resize(420, 400);
        ReadSettings(window, Where());
        EXPECT_EQ(window.y(), c.top == INT32_MIN ? CentredTop() : c.top);
        EXPECT_EQ(window.x(), c.left == INT32_MIN ? CentredLeft() : c.left);
        EXPECT_EQ(window.width(), c.width);
    }
}

// A FIFO (no writer: reading would wait forever), a link to an endless device and a file over
// 64 KiB are no settings file: the window is centred, and the close puts a regular file there.
TEST_F(SettingsFileTest, ANonRegularOrOversizedFileCountsAsMissingAndIsReplaced) {
    // Makes, in turn, a FIFO, a link to /dev/zero, and a file of header plus 65536 semicolons,
    // over 64 KiB.
    const std::vector<std::function<void()>> makers = {
        [&] { ASSERT_EQ(::mkfifo(Ini().c_str(), 0600), 0); },
        [&] { fs::create_symlink("/dev/zero", Ini()); },
        [&] { WriteIni("[POSITION]\r\nTop=5\r\nLeft=6\r\n" + std::string(64 * 1024, ';')); },
    };
    for (std::size_t i = 0; i < makers.size(); ++i) {
        SCOPED_TRACE(i);
        // Removes the file left by the previous case, since mkfifo and create_symlink fail on an
        // existing path.
        fs::remove(Ini());
        makers[i]();
        QWidget window;
        window.resize(420, 400);
        ReadSettings(window, Where());
        EXPECT_EQ(window.pos(), QPoint(CentredLeft(), CentredTop()));

        window.move(5, 6);
        WriteSettings(window, Where());
        // The link itself must have become a regular file rather than being written through. The
        // /dev/zero check confirms the device was not touched.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Ini())));
        EXPECT_EQ(IniText().substr(0, 10), "[PROGRAM]\r");
        EXPECT_LT(IniText().size(), 1024u);
        EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    }
}

// Extreme but valid 32-bit values are clamped before any arithmetic (the sanitizer build stops
// at any signed overflow), and the dialogs placed from such a window stay in range too.
TEST_F(SettingsFileTest, ExtremeValuesAreClampedBeforeUse) {
    // Top is INT32_MIN, Left is INT32_MAX and Width is $7FFFFFFF, which is INT32_MAX. They clamp
    // to -kMaxWindowCoordinate, kMaxWindowCoordinate and kMaxWindowCoordinate.
    WriteIni("[POSITION]\r\nTop=-2147483648\r\nLeft=2147483647\r\nWidth=$7FFFFFFF\r\n");
    ReadSettings(window_, Where());
    EXPECT_EQ(window_.pos(), QPoint(kMaxWindowCoordinate, -kMaxWindowCoordinate));
    EXPECT_EQ(window_.width(), kMaxWindowCoordinate);

    WriteIni("[POSITION]\r\nWidth=-2147483648\r\n");
    ReadSettings(window_, Where());
    // A Width of INT32_MIN falls to the widget's minimum width.
    EXPECT_EQ(window_.width(), window_.minimumWidth());

    const QRect extreme(kMaxWindowCoordinate, -kMaxWindowCoordinate, kMaxWindowCoordinate, 400);
    // The offsets would overflow the clamped range, so both coordinates stay at its edges.
    EXPECT_EQ(OffsetPoint(extreme.topLeft(), 12, -48),
              QPoint(kMaxWindowCoordinate, -kMaxWindowCoordinate));
    // x = kMax + (kMax - 538) / 2 clamps to kMax. y = -kMax + (400 - 292) / 2 gives -kMax + 54.
    EXPECT_EQ(CentredOver(extreme, QSize(538, 292)),
              QPoint(kMaxWindowCoordinate, -kMaxWindowCoordinate + 54));
    // (400 - 101) / 2 = 149 by integer division, and (400 - 300) / 2 = 50.
    EXPECT_EQ(CentredOver(QRect(0, 0, 400, 400), QSize(101, 300)), QPoint(149, 50));
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsReportedAndKeptAsItWas) {
    const std::string old = "[POSITION]\r\nTop=1\r\n";
    WriteIni(old);
    std::string error = "(no error)";
    try {
        // While this limit lives the write fails. The error carries the path in code page 932, and
        // the old 19-byte file must be unchanged, so the failed write did not truncate it.
        const testing::FileSizeLimit full(10);
        WriteSettings(window_, Where());
    } catch (const EFileError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, Sjis(Ini().string() + " に書き込めません"));
    EXPECT_EQ(IniText(), old);

    // A program folder that is a regular file: nobody can create files in it, root included.
    const fs::path blocked = Folder() / "lumivo.ini" / "lumivo";
    EXPECT_THROW(WriteSettings(window_, PortableLocations(blocked)), EFileError);
    EXPECT_EQ(IniText(), old);
}

// A program folder whose name holds line breaks cannot inject keys: the file is the same after
// two closes and places the window where it was.
TEST_F(SettingsFileTest, AFolderNameWithLineBreaksAddsNoKey) {
    // The folder name holds line breaks and a CR with text shaped like INI keys.
    const fs::path program = Folder() / "x\n[POSITION]\nTop=-20000\nLeft=-20000\r\n" / "lumivo";
    fs::create_directory(program.parent_path());
    const FileLocations where = PortableLocations(program);
    window_.setGeometry(-30, 57, 512, 400);
    WriteSettings(window_, where);
    const std::string first = testing::ReadBytes(where.settingsFile);
    WriteSettings(window_, where);
    EXPECT_EQ(testing::ReadBytes(where.settingsFile), first);
    // The breaks are dropped from Path, so the injected text becomes part of one value and adds no
    // [POSITION] keys.
    EXPECT_EQ(first, "[PROGRAM]\r\nName=lumivo\r\nPath=" + Folder().string() +
                         "/x[POSITION]Top=-20000Left=-20000/\r\nVersion=V" + kProgramShortVersion +
                         "\r\n[POSITION]\r\nTop=57\r\nLeft=-30\r\nWidth=512\r\n");

    QWidget next;
    next.resize(420, 400);
    ReadSettings(next, where);
    // The window goes to the written -30, 57, not the injected -20000.
    EXPECT_EQ(next.pos(), QPoint(-30, 57));
}

// A portable program's folder removed while it ran is not made again at close (nothing is
// written, and no error); installed use creates its settings folder as ever.
TEST_F(SettingsFileTest, ARemovedProgramFolderIsNotMadeAgain) {
    const fs::path program = Folder() / "moved" / "lumivo";
    fs::create_directory(program.parent_path());
    fs::remove(program.parent_path());
    // Writing settings for the removed portable folder neither throws nor recreates the folder.
    EXPECT_NO_THROW(WriteSettings(window_, PortableLocations(program)));
    EXPECT_FALSE(fs::exists(program.parent_path()));

    const UserFolders user{Folder() / "home", Folder() / "config", Folder() / "data"};
    const FileLocations installed = InstalledLocations(program, user);
    // Installed locations create the config/lumivo folder and write there, without recreating the
    // program folder.
    WriteSettings(window_, installed);
    EXPECT_TRUE(fs::is_regular_file(installed.settingsFile));
    EXPECT_EQ(installed.settingsFile.parent_path(), Folder() / "config" / "lumivo");
    EXPECT_FALSE(fs::exists(program.parent_path()));
}

}  // namespace
}  // namespace lumivo
