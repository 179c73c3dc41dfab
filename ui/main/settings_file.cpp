#include "ui/main/settings_file.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "calendar/number_text.h"
#include "platform/files/file_messages.h"
#include "platform/files/profile_file.h"
#include "platform/program/app_error.h"
#include "platform/program/program_version.h"
#include "platform/qt/window_placement.h"
#include "platform/text/cp932.h"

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

void SetOuterWidth(QWidget& window, int width) {
    const int frame = OuterWidth(window) - window.width();
    window.resize(ClampedSize(std::int64_t{width} - frame), window.height());
}

std::optional<std::int32_t> SettingsValue(std::string_view settingsText, std::string_view key) {
    try {
        return ParseInteger(ProfileValue(settingsText, kPosition, key));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

std::optional<int> Clamped(std::optional<std::int32_t> value, int (*clamp)(std::int64_t)) {
    return value ? std::optional<int>(clamp(*value)) : std::nullopt;
}

// Paths are native (UTF-8) names; the settings file holds code page 932 text.
std::string PathText(const std::filesystem::path& path) {
    return Utf8ToCp932(path.string());
}

}  // namespace

void ReadSettings(QWidget& window, const FileLocations& where) {
    // Read once for the three keys; a file that cannot be read counts as missing. Each value is
    // clamped to what the window system holds before any arithmetic.
    const std::string text = ReadProfileText(where.settingsFile).value_or(std::string());
    const std::optional<int> top = Clamped(SettingsValue(text, "Top"), ClampedCoordinate);
    const std::optional<int> left = Clamped(SettingsValue(text, "Left"), ClampedCoordinate);
    const std::optional<int> width = Clamped(SettingsValue(text, "Width"), ClampedSize);
    const auto place = [&window, top, left, width] {
        const QPoint centred = CentredOver(PrimaryScreenArea(), OuterSize(window));
        window.move(window.x(), top.value_or(centred.y()));
        window.move(left.value_or(centred.x()), window.y());
        SetOuterWidth(window, width.value_or(OuterWidth(window)));
    };
    place();
    // Under a window manager the frame is added when the window is first shown: the outer
    // width and the centring are applied again once its size is known.
    WhenFramed(window, place);
}

void WriteSettings(const QWidget& window, const FileLocations& where) {
    const std::filesystem::path& file = where.settingsFile;
    const std::filesystem::path& programPath = where.program;
    if (where.installed) {
        CreateParentFolders(file);
    } else if (std::error_code error;
               !std::filesystem::exists(file.parent_path(), error) && !error) {
        // Portable use keeps the settings beside the program: a program folder that was moved or
        // removed while the program ran is not made again only to hold them.
        return;
    }
    std::vector<ProfileEntry> entries = {
        {std::string(kProgram), "Name", PathText(programPath.filename())},
        {std::string(kProgram), "Path", PathText(programPath.parent_path() / "")},
        {std::string(kProgram), "Version", std::string("V") + kProgramShortVersion},
    };
    if (WindowPositionsKnown()) {
        entries.push_back({std::string(kPosition), "Top", IntegerText(window.y())});
        entries.push_back({std::string(kPosition), "Left", IntegerText(window.x())});
    }
    entries.push_back({std::string(kPosition), "Width", IntegerText(OuterWidth(window))});
    if (!WriteProfileStrings(file, entries)) {
        throw EFileError(CannotWriteMessage(file));
    }
}

}  // namespace lumivo
