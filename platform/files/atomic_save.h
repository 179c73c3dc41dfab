#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace lumivo {

enum class SaveOutcome {
    Saved,         // every byte is in the target
    CannotCreate,  // the file (or its temporary sibling) could not be created, or may not be
                   // written
    ShortWrite,    // fewer bytes could be written than were given (for example a full disk)
};

// What a save does with a target that exists but is not a regular file (a device, a FIFO).
enum class NonRegularTarget {
    WriteInPlace,  // write the bytes into it, as "--save /dev/stdout" means
    Replace,       // put a regular file in its place (a file the program owns, such as settings)
    // Put a regular file that only the user may read and write (0600) in place of whatever
    // holds the name, a symbolic link or a descriptor's name included: nothing is followed or
    // written through (the program's private files, such as the recovery of unsaved work).
    ReplacePrivately,
};

// Syncs a folder so that a rename in it survives a crash: true when synced, or when the folder's
// file system cannot sync folders at all. SyncFolder is the system's; a caller that has to watch
// or fail this step passes its own to SaveFileAtomically.
using FolderSync = std::function<bool(const std::filesystem::path& folder)>;
bool SyncFolder(const std::filesystem::path& folder);

// Saves bytes to target; the one way the program writes a file.
//
// A regular file or a new name is replaced atomically: the bytes go to a temporary file beside
// it, which is renamed over target only when every byte is written and flushed; then the folder
// is synced, so that the new name survives a crash. On failure the temporary file is removed and
// any old file stays exactly as it was. A symbolic link is written through: its final target
// gets the bytes and the link stays. A replaced file keeps its mode, and its owner and group
// where the saver may set them. A file the user may not write is refused. Temporaries that a
// killed save left behind for the same target are removed first.
//
// A name of one of the caller's own open descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N, or a link to one) is written through that descriptor, at its end when it was
// opened for appending, and is never replaced. Any other target that is not a regular file (a
// device, a FIFO, a socket) is written in place, or replaced by a regular file when nonRegular
// says so; a FIFO without a reader is refused rather than waited for.
SaveOutcome SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               NonRegularTarget nonRegular = NonRegularTarget::WriteInPlace,
                               const FolderSync& syncFolder = SyncFolder);

// The same save, its failures turned into the file errors the user sees: EFileError
// "ファイル %s を作成できません" when the file cannot be created, "ストリームへの書き込みエラー"
// when not every byte could be written.
void SaveFileOrThrow(const std::filesystem::path& target, std::string_view bytes,
                     NonRegularTarget nonRegular = NonRegularTarget::WriteInPlace);

}  // namespace lumivo
