/*
 * Names a folder for a file dialog: as Qt's decoded text when that text encodes back to the same
 * bytes, otherwise as /proc/self/fd/N of a descriptor opened here and closed on destruction.
 * chosenPath maps results under that name back onto the folder's own bytes.
 */
#include "platform/qt/dialog_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

namespace lumivo {
namespace {

bool QtHoldsName(const QByteArray& bytes) {
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

}  // namespace

DialogFolder::DialogFolder(const std::filesystem::path& folder) : folder_(folder) {
    const QByteArray bytes = QByteArray::fromStdString(folder.native());
    if (QtHoldsName(bytes)) {
        name_ = QFile::decodeName(bytes);
        return;
    }
    descriptor_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // If the open fails, the decoded name is given even though it does not encode back to the
    // folder's bytes.
    name_ = descriptor_ >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(descriptor_)
                             : QFile::decodeName(bytes);
}

DialogFolder::~DialogFolder() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::filesystem::path DialogFolder::chosenPath(const QString& chosen) const {
    const QByteArray bytes = QFile::encodeName(chosen);
    if (descriptor_ >= 0) {
        const QByteArray standIn = QFile::encodeName(name_);
        if (bytes == standIn) {
            return folder_;
        }
        // Example: with name /proc/self/fd/7, "/proc/self/fd/7/a.txt" becomes folder_/a.txt.
        if (bytes.startsWith(standIn + '/')) {
            return folder_ / bytes.mid(standIn.size() + 1).toStdString();
        }
    }
    return bytes.toStdString();
}

}  // namespace lumivo
