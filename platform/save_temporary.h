#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumivo {

// The temporary file a save writes before renaming it over its target. It lies in the target's
// folder and is named after the target, ".NAME.lumivo-XXXXXX" (NAME shortened so that the whole
// name stays within the file system's limit), so that a later save of the same target can find
// the ones a killed save left behind. It is locked (flock) while it is written: a locked one
// belongs to a save still running and is never taken for stale.
class SaveTemporary {
  public:
    // Creates and locks a fresh temporary beside target; nullopt when the folder refuses.
    static std::optional<SaveTemporary> Create(const std::filesystem::path& target);

    SaveTemporary(SaveTemporary&& other) noexcept;
    SaveTemporary& operator=(SaveTemporary&&) = delete;
    SaveTemporary(const SaveTemporary&) = delete;
    ~SaveTemporary();  // removes the file unless it was renamed

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // Renames the file over target; true on success. The file is closed either way.
    bool RenameOver(const std::filesystem::path& target);

  private:
    SaveTemporary(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
    bool renamed_ = false;
};

// The common start of the target's temporary names: "." + NAME (shortened) + ".lumivo-".
std::string TemporaryNamePrefix(const std::string& targetName, std::size_t nameMax);

// Removes the temporaries of target that no running save holds: regular files of this user,
// named after target, whose lock can be taken.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace lumivo
