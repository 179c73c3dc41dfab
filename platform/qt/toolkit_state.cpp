#include "platform/qt/toolkit_state.h"

#include <QSettings>
#include <QString>

namespace lumivo {

void LeaveNoToolkitState() {
    // A folder no one can create, not even root: Qt's state file can be neither read nor written
    // there, and QSettings fails silently.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace lumivo
