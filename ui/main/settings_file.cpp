#include "ui/main/settings_file.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <string>
#include <vector>

#include "calendar/number_text.h"
#include "platform/app_error.h"
#include "platform/cp932.h"
#include "platform/profile_file.h"
#include "platform/qt/window_placement.h"

namespace lumivo {
namespace {

constexpr std::string_view kPosition = "POSITION";
constexpr std::string_view kProgram = "PROGRAM";

QRect PrimaryScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

int OuterWidth(const QWidget& window) {
    return window.frameGeometry().width();
}

void SetOuterWidth(QWidget& window, int width) {
    int frame = OuterWidth(window) - window.width();
    window.resize(ClampedSize(std::int64_t{width} - frame), window.height());
}

// Paths are native (UTF-8) names; the settings file holds code page 932 text.
std::string PathText(const std::filesystem::path& path) {
    return Utf8ToCp932(path.string());
}

}  // namespace

std::int32_t SettingsInteger(std::string_view settingsText, std::string_view section,
                             std::string_view key, std::int32_t fallback) {
    try {
        return ParseInteger(ProfileValue(settingsText, section, key));
    } catch (const EConvertError&) {
        return fallback;
    }
}

void ReadSettings(QWidget& window, const FileLocations& where) {
    // Read once for the three keys; a file that cannot be read counts as missing.
    const std::string text = ReadProfileText(where.settingsFile).value_or(std::string());
    const QRect screen = PrimaryScreenArea();
    const QPoint centred = CentredOver(screen, window.frameGeometry().size());

    const int top = ClampedCoordinate(SettingsInteger(text, kPosition, "Top", centred.y()));
    window.move(window.x(), top);

    const int left = ClampedCoordinate(SettingsInteger(text, kPosition, "Left", centred.x()));
    window.move(left, window.y());

    SetOuterWidth(window,
                  ClampedSize(SettingsInteger(text, kPosition, "Width", OuterWidth(window))));
}

void WriteSettings(const QWidget& window, const FileLocations& where) {
    const std::filesystem::path& file = where.settingsFile;
    const std::filesystem::path& programPath = where.program;
    CreateParentFolders(file);
    const std::vector<ProfileEntry> entries = {
        {std::string(kProgram), "Name", PathText(programPath.filename())},
        {std::string(kProgram), "Path", PathText(programPath.parent_path() / "")},
        {std::string(kProgram), "Version", "V1.9"},
        {std::string(kPosition), "Top", IntegerText(window.y())},
        {std::string(kPosition), "Left", IntegerText(window.x())},
        {std::string(kPosition), "Width", IntegerText(OuterWidth(window))},
    };
    if (!WriteProfileStrings(file, entries)) {
        static const std::string kCannotWrite = Sjis("%s に書き込めません");
        std::string message = kCannotWrite;
        message.replace(message.find("%s"), 2, PathForMessage(file));
        throw EFileError(message);
    }
}

}  // namespace lumivo
