#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// Key files in the Windows INI layout: "[Section]" lines, then "Key=Value" lines. Section and
// key names match without regard to ASCII letter case; blanks around names and values are
// ignored; lines starting with ";" and lines without "=" are skipped.

struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// The value of the first matching key in the first matching section of an INI text, or ""
// when the section or the key is missing.
std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key);

// The INI text with each entry set in order: an existing key line is replaced, a missing key is
// added at the end of its section, a missing section is added at the end of the text. Every
// other line stays as it was. Lines end in CR LF. A value is written without its CR, LF and NUL
// bytes, so that whatever it holds (a folder's name may hold line breaks) stays on its key's
// line and can add no line of its own.
std::string WithProfileValues(std::string_view text, const std::vector<ProfileEntry>& entries);

// A larger key file is no key file of this program.
constexpr std::size_t kMaxProfileBytes = 64 * 1024;

// The file's text, read once: "" when the file is missing, or counts as missing because it is not
// a regular file (a FIFO, a device) or holds more than kMaxProfileBytes; nullopt when it exists
// but cannot be read. Never waits for a writer and never creates the file.
std::optional<std::string> ReadProfileText(const std::filesystem::path& file);

// ProfileValue of the file's text; "" when the file cannot be read. Never creates the file.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key);

// Sets all entries in the file at once, creating it when missing; the file is replaced
// atomically, so on failure (false) it stays exactly as it was. A file that counts as missing
// (see ReadProfileText) is replaced by a regular file holding only the entries.
bool WriteProfileStrings(const std::filesystem::path& file,
                         const std::vector<ProfileEntry>& entries);

}  // namespace lumivo
