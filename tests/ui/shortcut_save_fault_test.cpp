// A shortcut save that fails part way (as on a full disk) leaves the old entry byte for byte,
// confirms nothing and reports the error.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <optional>

#include "platform/files/file_locations.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_controls.h"
#include "tests/ui/shortcut_fixture.h"
#include "ui/main/main_window.h"
#include "ui/main/shortcut_registration.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// Puts an old entry in place before a save that is made to fail.
class ShortcutSaveFaultTest : public ShortcutTest {
  protected:
    // An old entry in the place's folder; returns its path.
    fs::path OldEntry(const char* folder) {
        fs::create_directories(folder_ / folder);
        const fs::path entry = folder_ / folder / "ルミボ.desktop";
        WriteBytes(entry, kOldEntry);
        return entry;
    }

    static constexpr const char* kOldEntry = "[Desktop Entry]\nType=Application\nName=old\n";
    // A reference to the sandbox's temporary folder, used as the root for every place's folder.
    const TempFolder& folder_ = sandbox_.folder();
};

TEST_F(ShortcutSaveFaultTest, EveryPlaceKeepsTheOldEntryAndConfirmsNothing) {
    const struct {
        ShortcutFolder place;
        const char* folder;
    } places[] = {
        {ShortcutFolder::Desktop, "home/Desktop"},
        {ShortcutFolder::Autostart, "config/autostart"},
        {ShortcutFolder::Applications, "data/applications"},
    };
    for (const auto& c : places) {
        SCOPED_TRACE(c.folder);
        const fs::path entry = OldEntry(c.folder);
        dialogs_.messages.clear();
        std::string error = "(no error)";
        try {
            // With the limit at 12 bytes, the write fails before even the 16-byte "[Desktop
            // Entry]\n" line is complete. The limit lasts only for the try block.
            const FileSizeLimit full(12);
            RegisterShortcut(c.place, dialogs_, nullptr, "/opt/lumivo/lumivo", "lumivo");
        } catch (const EFileError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, Sjis("ストリームへの書き込みエラー"));
        EXPECT_EQ(ReadBytes(entry), kOldEntry);
        // The folder's first entry is still the old file, so no partly written or temporary file
        // was left next to it.
        EXPECT_EQ(fs::directory_iterator(entry.parent_path())->path(), entry);  // nothing else
        ASSERT_EQ(dialogs_.messages.size(), 1u);                                // the question only
        EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Question);
    }
}

TEST_F(ShortcutSaveFaultTest, TheMainWindowShowsTheError) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TForm1 main(dialogs_, LocateFiles(folder_ / "bin" / "lumivo"), {});
    const fs::path entry = OldEntry("home/Desktop");
    dialogs_.messages.clear();
    {
        // A limit of 0 makes the first byte fail. The braces lift the limit before the entry is
        // read back.
        const FileSizeLimit full(0);
        FindControl<QAction>(main, "PopDesktop1")->trigger();
    }

    EXPECT_EQ(ReadBytes(entry), kOldEntry);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    // The window reports the file error with a full stop added, as a second message after the
    // question.
    EXPECT_EQ(dialogs_.messages[1].text, Sjis("ストリームへの書き込みエラー."));
    EXPECT_EQ(dialogs_.messages[1].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace lumivo::testing
