#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/save_target.h"

namespace lumivo {

enum class SaveOutcome {
    Saved,         // every byte is in the target file
    CannotCreate,  // the file (or its temporary sibling) could not be created, or may not be
                   // written
    ShortWrite,    // fewer bytes could be written than were given (for example a full disk)
};

// Writes bytes to a temporary file beside target and renames it over target only when every
// byte is written and flushed; then syncs the folder, so that the new name survives a crash.
// On failure the temporary file is removed and any old target file stays exactly as it was.
//
// A symbolic link is written through: its final target gets the bytes and the link stays. A
// replaced file keeps its mode, and its owner and group where the saver may set them. A file
// the user may not write is refused. A target that is not a regular file (a device, a FIFO) is
// written in place, or replaced by a regular file when nonRegular says so; a FIFO without a
// reader is refused rather than waited for. Temporaries that a killed save left behind for the
// same target are removed first.
SaveOutcome SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               NonRegularTarget nonRegular = NonRegularTarget::WriteInPlace);

// Fault injection for tests: while set, every save writes at most this many bytes and then fails
// as a full disk would. std::nullopt switches it off.
void SetSaveByteLimitForTesting(std::optional<std::size_t> limit);

// Steps of a save at which a test hook runs. Returning false makes the step fail as the system
// call would; a hook may also end or stop the process there, as a kill would.
enum class SaveStep {
    TemporaryWritten,  // every byte is in the temporary file, before the rename
    FolderSync,        // after the rename, instead of syncing the folder
};
void SetSaveHookForTesting(std::function<bool(SaveStep)> hook);

}  // namespace lumivo
