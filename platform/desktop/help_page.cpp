#include "platform/desktop/help_page.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QString>
#include <string>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo {

QUrl LocalFileUrl(const std::filesystem::path& path) {
    const QByteArray bytes = QByteArray::fromStdString(path.native());
    const QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) == bytes) {
        return QUrl::fromLocalFile(name);
    }
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

void OpenHelpPage(const std::filesystem::path& helpPage) {
    static const std::string kHead = Sjis("ヘルプのページ ");
    static const std::string kTail = Sjis(" を開けません");
    if (!QDesktopServices::openUrl(LocalFileUrl(helpPage))) {
        throw AppError(kHead + PathForMessage(helpPage) + kTail);
    }
}

}  // namespace lumivo
