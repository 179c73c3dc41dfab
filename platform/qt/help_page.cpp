/*
 * Turns the path into a file URL and hands it to QDesktopServices.
 */
#include "platform/qt/help_page.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace lumivo {

void OpenHelpPage(const std::filesystem::path& helpPage) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(helpPage.string())));
}

}  // namespace lumivo
