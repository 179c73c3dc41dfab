/*
 * Builds one icon from six square PNG resources, 16 to 256 pixels, each added under its own size.
 */
#include "platform/qt/program_icon.h"

#include <QSize>
#include <QString>

namespace lumivo {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/lumivo/icons/lumivo-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace lumivo
