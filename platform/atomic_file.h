#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace lumivo {

enum class SaveOutcome {
    Saved,         // every byte is in the target file
    CannotCreate,  // the file (or its temporary sibling) could not be created
    ShortWrite,    // fewer bytes could be written than were given (for example a full disk)
};

// Writes bytes to a temporary file beside target and renames it over target only when every
// byte is written and flushed. On failure the temporary file is removed and any old target file
// stays exactly as it was.
SaveOutcome SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Fault injection for tests: while set, every save writes at most this many bytes and then fails
// as a full disk would. std::nullopt switches it off.
void SetSaveByteLimitForTesting(std::optional<std::size_t> limit);

}  // namespace lumivo
