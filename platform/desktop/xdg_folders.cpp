/*
 * Maps each shortcut folder to the user's folder as Qt's standard locations report it, and to the
 * name the user knows it by in code page 932. ShortcutFolderPath and UserUnitFolderPath reject an
 * empty, relative or root location with an AppError, and otherwise return the cleaned path. Both
 * the autostart folder and the systemd unit folder are built under the generic config location.
 * Neither returned folder need exist, so a caller runs CreateFolderIfMissing before writing into
 * one.
 */
#include "platform/desktop/xdg_folders.h"

#include <QDir>
#include <QStandardPaths>
#include <string>
#include <system_error>

#include "platform/files/file_messages.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

QString LocationOf(ShortcutFolder folder) {
    switch (folder) {
        case ShortcutFolder::Desktop:
            return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        case ShortcutFolder::Autostart: {
            QString config =
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            // Without the empty check, an unset config location would become "/autostart", an
            // absolute non-root path that ShortcutFolderPath would accept.
            return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
        }
        case ShortcutFolder::Applications:
            return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    }
    // Reached only for a value outside the enumerators; the empty result makes ShortcutFolderPath
    // throw.
    return {};
}

}  // namespace

const std::string& ShortcutFolderName(ShortcutFolder folder) {
    // These strings are built once, on the first call, so the returned references stay valid for
    // the rest of the run.
    static const std::string kDesktop = Sjis("デスクトップ");
    static const std::string kAutostart = Sjis("スタートアップ");
    static const std::string kApplications = Sjis("スタートメニュー");
    switch (folder) {
        case ShortcutFolder::Desktop:
            return kDesktop;
        case ShortcutFolder::Autostart:
            return kAutostart;
        case ShortcutFolder::Applications:
            // Applications leaves the switch so that every path returns a reference; a value
            // outside the enumerators also gets this name.
            break;
    }
    return kApplications;
}

std::filesystem::path ShortcutFolderPath(ShortcutFolder folder) {
    QString location = LocationOf(folder);
    // For example, a location of "/" passes the first two tests, but QDir("/").isRoot() makes it
    // throw.
    if (location.isEmpty() || QDir::isRelativePath(location) || QDir(location).isRoot()) {
        static const std::string kNotFound = Sjis("のフォルダが見つかりません");
        throw AppError(ShortcutFolderName(folder) + kNotFound);
    }
    // cleanPath drops doubled and trailing separators, so "/home/u//Desktop/" becomes
    // "/home/u/Desktop".
    return std::filesystem::path(QDir::cleanPath(location).toStdString());
}

std::filesystem::path UserUnitFolderPath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty() || QDir::isRelativePath(config) || QDir(config).isRoot()) {
        static const std::string kNotFound = Sjis("設定のフォルダが見つかりません");
        throw AppError(kNotFound);
    }
    return std::filesystem::path(QDir::cleanPath(config).toStdString()) / "systemd" / "user";
}

void CreateFolderIfMissing(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // is_directory reuses ec, so a path it cannot examine also throws.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        throw EFileError(CannotCreateFolderMessage(folder));
    }
}

}  // namespace lumivo
