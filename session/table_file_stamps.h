#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace lumivo {

// What a file on disk was at one moment: which file holds the name, its size and when its bytes
// last changed; or that the name held nothing.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{};

    bool operator==(const FileStamp& other) const;
};

// The file the name leads to now (through symbolic links, as a save writes through them).
FileStamp StampOf(const std::filesystem::path& path);

// The table files the window read or wrote last, the current one and the default one, as they
// were then; so that a save can tell when another program has changed one of them since.
class TableFileStamps {
  public:
    // path is now the current file, as stamp shows it (taken before a read: a change during
    // the read then counts as a change; after a write).
    void noteCurrent(const std::filesystem::path& path, const FileStamp& stamp);
    // The same for the default table file, also when it holds nothing.
    void noteDefault(const std::filesystem::path& path, const FileStamp& stamp);

    // Whether saving to path would replace a file that is not what the window read or wrote
    // there last: it has been rewritten, replaced or created since. False for a name the window
    // has not noted, and when the file is gone.
    bool changedAt(const std::filesystem::path& path) const;

  private:
    struct Known {
        std::filesystem::path name;  // absolute, normal form
        FileStamp stamp;
    };
    void note(std::optional<Known>& slot, const std::filesystem::path& path,
              const FileStamp& stamp);

    std::optional<Known> current_;
    std::optional<Known> default_;
};

}  // namespace lumivo
