#pragma once

#include <filesystem>
#include <string>

namespace lumivo {

// The user's runtime folder (QStandardPaths::RuntimeLocation); empty when there is none.
std::filesystem::path RuntimeFolder();

// The user's cache folder (QStandardPaths::GenericCacheLocation), where the lock goes when the
// runtime folder cannot hold it.
std::filesystem::path CacheFolder();

// One running instance per user: a kernel lock (flock) on a file named after the program file,
// "<name>.lock", in the runtime folder or, where that cannot be used, in the cache folder. The
// system releases the lock when its holder ends in any way, so whatever a file of that name
// holds (nothing, garbage, an old process number) never blocks a start; only a running holder
// does. The lock is held as long as this object lives and is not handed to child processes.
class SingleInstance {
  public:
    explicit SingleInstance(const std::string& programFileName,
                            const std::filesystem::path& folder = RuntimeFolder(),
                            const std::filesystem::path& fallbackFolder = CacheFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a running process holds the lock. When neither folder can hold a lock file the
    // program runs unchecked rather than not at all.
    bool alreadyRunning() const { return alreadyRunning_; }
    // The lock file used; empty when neither folder could hold one.
    const std::filesystem::path& lockPath() const { return lockPath_; }

  private:
    enum class Attempt { Held, Busy, Unusable };
    Attempt tryLock(const std::filesystem::path& file);

    std::filesystem::path lockPath_;
    int fd_ = -1;
    bool alreadyRunning_ = false;
};

}  // namespace lumivo
