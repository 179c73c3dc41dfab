#include "ui/main/settings_file.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <optional>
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
    return OuterSize(window).width();
}
int OuterHeight(const QWidget& window) {
    return OuterSize(window).height();
}

void SetOuterWidth(QWidget& window, int width) {
    const int frame = OuterWidth(window) - window.width();
    window.resize(width - frame, window.height());
}

std::optional<std::int32_t> SettingsValue(const std::filesystem::path& file, std::string_view key) {
    try {
        return ParseInteger(ReadProfileString(file, kPosition, key));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// Paths are native (UTF-8) names; the settings file holds code page 932 text.
std::string PathText(const std::filesystem::path& path) {
    return Utf8ToCp932(path.string());
}

}  // namespace

std::filesystem::path SettingsPath(const std::filesystem::path& programPath) {
    return std::filesystem::path(programPath).replace_extension(".ini");
}

std::int32_t SettingsInteger(const std::filesystem::path& settingsFile, std::string_view section,
                             std::string_view key, std::int32_t fallback) {
    try {
        return ParseInteger(ReadProfileString(settingsFile, section, key));
    } catch (const EConvertError&) {
        return fallback;
    }
}

void ReadSettings(QWidget& window, const std::filesystem::path& programPath) {
    const std::filesystem::path file = SettingsPath(programPath);
    const std::optional<std::int32_t> top = SettingsValue(file, "Top");
    const std::optional<std::int32_t> left = SettingsValue(file, "Left");
    const std::optional<std::int32_t> width = SettingsValue(file, "Width");
    const auto place = [&window, top, left, width] {
        const QRect screen = PrimaryScreenArea();
        window.move(window.x(),
                    top.value_or(screen.top() + (screen.height() - OuterHeight(window)) / 2));
        window.move(left.value_or(screen.left() + (screen.width() - OuterWidth(window)) / 2),
                    window.y());
        SetOuterWidth(window, width.value_or(OuterWidth(window)));
    };
    place();
    // Under a window manager the frame is added when the window is first shown: the outer
    // width and the centring are applied again once its size is known.
    WhenFramed(window, place);
}

void WriteSettings(const QWidget& window, const std::filesystem::path& programPath) {
    const std::filesystem::path file = SettingsPath(programPath);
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
