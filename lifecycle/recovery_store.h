#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// The unsaved work a session cut short leaves for the next start.
enum class RecoveryItem {
    Table,            // the working table, as the bytes of a table file (code page 932)
    AnniversaryText,  // the anniversary window's edited text, as its save writes it
};

// What is unsaved when a session ends: each item as its save writes it, or nullopt when it
// holds no unsaved edit.
struct UnsavedWork {
    std::optional<std::string> table;
    std::optional<std::string> anniversaryText;
};

// One item some run of the program kept.
struct Recovery {
    std::filesystem::path path;  // its file
    std::string bytes;
    std::time_t savedAt = 0;  // when it was written
};

// A name of its own for one run of the program (16 random hexadecimal digits), so that two runs
// never keep their work under one name.
std::string NewRecoveryRun();

// The recoveries of one run of one copy of the program. Each item is kept in a file of its own
// in the recovery folder, and nowhere else, so that writing a recovery can never touch a file of
// the user's: "unsaved-COPY-RUN-table.csv" and "unsaved-COPY-RUN-anniversaries.txt", COPY being
// a hash of the program's full path. Runs of other copies, and other runs of this one, never
// write, remove or replace these files.
class RecoveryStore {
  public:
    RecoveryStore(std::filesystem::path folder, const std::filesystem::path& program,
                  std::string run);

    // This run's file of the item.
    std::filesystem::path path(RecoveryItem item) const;

    // Writes the bytes to a temporary file in the folder, readable and writable by the user
    // alone (0600), and renames it over this run's file of the item once every byte is on disk;
    // creates the folder (0700) when it is missing. Whatever occupies the name (a link, a FIFO)
    // is replaced, never followed or opened. Throws EFileError "ファイル %s を作成できません"
    // or "ストリームへの書き込みエラー"; an earlier recovery of the item then stays as it was.
    void save(RecoveryItem item, std::string_view bytes) const;

    // Removes this run's file of the item; nothing happens when there is none.
    void remove(RecoveryItem item) const;

    // Saves each unsaved item of work, and removes this run's file of an item that is no longer
    // unsaved (saved or dropped since an end that was called off), so that the next start
    // offers only what is unsaved now. Throws as save does.
    void keep(const UnsavedWork& work) const;

    // The item as every run of this copy kept it, this run's included, newest first; also what
    // an earlier version kept under the one name all copies shared ("unsaved-table.csv",
    // "unsaved-anniversaries.txt"). A name that holds anything but a regular file (a link is not
    // followed), or a file that cannot be read whole, is passed over.
    std::vector<Recovery> find(RecoveryItem item) const;

    // Removes the file of a recovery that find gave.
    static void discard(const Recovery& recovery);

  private:
    std::filesystem::path folder_;
    std::string copy_;
    std::string run_;
};

// A moment as the local date and time to the minute, "2004/10/18 21:05".
std::string LocalMinuteText(std::time_t moment);

}  // namespace lumivo
