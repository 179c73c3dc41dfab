/*
 * Passes the application id to Qt, read as Latin-1, as both the desktop file name and the
 * application name.
 */
#include "platform/desktop/application_id.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

namespace lumivo {

void IdentifyApplication() {
    const QString id = QString::fromLatin1(kApplicationId.data(), kApplicationId.size());
    QGuiApplication::setDesktopFileName(id);
    QCoreApplication::setApplicationName(id);
}

}  // namespace lumivo
