#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumivo::cli {

// The files that keep what a table's reminders sent: one small record per table file in the
// program's state folder, named after the table's absolute path, and a lock beside it that keeps
// two runs (a timer and a log-in) from sending the same reminders at once.
class ReminderStore {
  public:
    ReminderStore(const std::filesystem::path& stateFolder, const std::filesystem::path& table);
    ~ReminderStore();
    ReminderStore(const ReminderStore&) = delete;
    ReminderStore& operator=(const ReminderStore&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Waits until no other run holds the table's lock, creating the folder (0700) and the lock
    // file (0600) when missing. A lock that cannot be made leaves the run unlocked.
    void lock();

    // The record's bytes; nothing when there is none, when its name holds anything but a
    // regular file (a link is not followed) or when it is larger than any record.
    std::optional<std::string> read() const;

    // Replaces the record through the save module, readable by the user alone (0600). Throws
    // EFileError.
    void save(std::string_view bytes) const;

  private:
    std::filesystem::path path_;
    int lockFd_ = -1;
};

}  // namespace lumivo::cli
