#include "platform/qt/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace lumivo {

QString RuntimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::SingleInstance(const QString& programFileName, const QString& folder)
    : lockPath_(QDir(folder).filePath(programFileName + QStringLiteral(".lock"))),
      lock_(std::make_unique<QLockFile>(lockPath_)) {
    // Staleness by age is off: only a lock whose process has gone is taken over.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        alreadyRunning_ = lock_->error() == QLockFile::LockFailedError;
    }
}

SingleInstance::~SingleInstance() = default;

}  // namespace lumivo
