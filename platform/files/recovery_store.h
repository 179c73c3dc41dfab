#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumivo {

// The unsaved work a session cut short leaves for the next start.
enum class RecoveryItem {
    Table,            // the working table, as the bytes of a table file (code page 932)
    AnniversaryText,  // the anniversary window's edited text, as its save writes it
};

struct Recovery {
    std::string bytes;
    std::time_t savedAt = 0;  // when it was written
};

// The program's own state folder: stateHome/lumivo, or home/.local/state/lumivo when stateHome
// is empty or not absolute.
std::filesystem::path RecoveryFolder(const std::filesystem::path& stateHome,
                                     const std::filesystem::path& home);

// RecoveryFolder of $XDG_STATE_HOME and the user's home folder.
std::filesystem::path RecoveryFolderFromEnvironment();

// Keeps each item in a file of a fixed name in the recovery folder, and nowhere else, so that
// writing a recovery can never touch a file of the user's.
class RecoveryStore {
  public:
    explicit RecoveryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path path(RecoveryItem item) const;

    // Writes the bytes to a temporary file in the folder, readable and writable by the user
    // alone (0600), and renames it over the item's name once every byte is on disk; creates the
    // folder (0700) when it is missing. Whatever occupies the name (a link, a FIFO) is replaced,
    // never followed or opened. Throws EFileError "ファイル %s を作成できません" or
    // "ストリームへの書き込みエラー"; an earlier recovery of the item then stays as it was.
    void save(RecoveryItem item, std::string_view bytes) const;

    // The item's bytes and the time they were written; nothing when there is no such recovery,
    // when its name holds anything but a regular file (a link is not followed), or when it
    // cannot be read whole.
    std::optional<Recovery> read(RecoveryItem item) const;

    // Removes the item's file; nothing happens when there is none.
    void remove(RecoveryItem item) const;

  private:
    std::filesystem::path folder_;
};

// A moment as the local date and time to the minute, "2004/10/18 21:05".
std::string LocalMinuteText(std::time_t moment);

}  // namespace lumivo
