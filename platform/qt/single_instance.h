#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace lumivo {

// The user's runtime folder (QStandardPaths::RuntimeLocation).
QString RuntimeFolder();

// One running instance per user: a lock file named after the program file in a folder every
// instance of the user shares. The lock is held as long as this object lives; a lock left by a
// process that no longer runs is taken over.
class SingleInstance {
  public:
    explicit SingleInstance(const QString& programFileName,
                            const QString& folder = RuntimeFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a running process holds the lock. A lock that cannot be created for any other
    // reason (an unwritable folder) does not stop the program.
    bool alreadyRunning() const { return alreadyRunning_; }
    const QString& lockPath() const { return lockPath_; }

  private:
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
    bool alreadyRunning_ = false;
};

}  // namespace lumivo
