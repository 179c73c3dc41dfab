/*
 * Chooses the folder that names the running instance: Qt's runtime folder, else the generic cache
 * folder.
 */
#include "lifecycle/qt/instance_folder.h"

#include <QFile>
#include <QStandardPaths>

namespace lumivo {
namespace {

namespace fs = std::filesystem;

fs::path StandardFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    // Qt reports an unknown location as an empty string; it becomes an empty path, which makes the
    // caller fall back.
    return folder.isEmpty() ? fs::path() : fs::path(QFile::encodeName(folder).toStdString());
}

}  // namespace

fs::path InstanceFolder() {
    fs::path folder = StandardFolder(QStandardPaths::RuntimeLocation);
    return folder.empty() ? StandardFolder(QStandardPaths::GenericCacheLocation) : folder;
}

}  // namespace lumivo
