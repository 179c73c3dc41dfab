// Where the window system does not tell a window its position (Wayland), the close keeps the
// stored position as it was read and writes only the width.

#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <string>

#include "platform/files/file_locations.h"
#include "tests/support/temp_folder.h"
#include "ui/main/settings_file.h"

namespace lumivo::testing {
namespace {

TEST(WindowPositionUnknownTest, TheStoredPositionStaysAndTheWidthIsWritten) {
    TempFolder folder;
    const FileLocations where = PortableLocations(folder / "lumivo");
    const std::string kept = "[POSITION]\r\nTop=-20\r\nLeft=1500\r\nWidth=400\r\n";
    WriteBytes(where.settingsFile, kept);
    QWidget window;
    window.setGeometry(30, 40, 512, 300);  // where the program asked the window to go

    WriteSettings(window, where, false);
    const std::string text = ReadBytes(where.settingsFile);
    EXPECT_NE(text.find("[POSITION]\r\nTop=-20\r\nLeft=1500\r\nWidth=512\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("[PROGRAM]\r\nName=lumivo\r\n"), std::string::npos) << text;

    // Without a stored position there is none to keep: only the width is written.
    std::filesystem::remove(where.settingsFile);
    WriteSettings(window, where, false);
    EXPECT_EQ(ReadBytes(where.settingsFile).find("Top="), std::string::npos);
    EXPECT_NE(ReadBytes(where.settingsFile).find("Width=512\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lumivo::testing
