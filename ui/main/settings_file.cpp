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
int OuterHeight(const QWidget& window) {
    return window.frameGeometry().height();
}

void SetOuterWidth(QWidget& window, int width) {
    int frame = OuterWidth(window) - window.width();
    window.resize(width - frame, window.height());
}

// Paths are native (UTF-8) names; the settings file holds code page 932 text.
std::string PathText(const std::filesystem::path& path) {
    return Utf8ToCp932(path.string());
}

}  // namespace

std::int32_t SettingsInteger(const std::filesystem::path& settingsFile, std::string_view section,
                             std::string_view key, std::int32_t fallback) {
    try {
        return ParseInteger(ReadProfileString(settingsFile, section, key));
    } catch (const EConvertError&) {
        return fallback;
    }
}

void ReadSettings(QWidget& window, const FileLocations& where) {
    const std::filesystem::path& file = where.settingsFile;
    const QRect screen = PrimaryScreenArea();

    int top = SettingsInteger(file, kPosition, "Top",
                              screen.top() + (screen.height() - OuterHeight(window)) / 2);
    window.move(window.x(), top);

    int left = SettingsInteger(file, kPosition, "Left",
                               screen.left() + (screen.width() - OuterWidth(window)) / 2);
    window.move(left, window.y());

    SetOuterWidth(window, SettingsInteger(file, kPosition, "Width", OuterWidth(window)));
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
