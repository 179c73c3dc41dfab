/*
 * Reads and rewrites key files in the INI layout as text. Reading splits the text into lines,
 * finds the first section header that matches, and returns the first matching key under it.
 * Writing edits the same kind of line list one entry at a time and joins it back with CR LF. Both
 * file-level calls go through ReadProfileText, which opens without blocking and treats a
 * non-regular or oversized file as empty text. WriteProfileStrings then hands the rewritten text
 * to SaveFileAtomically.
 */
#include "platform/files/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "platform/files/atomic_save.h"
#include "platform/files/read_only_file.h"
#include "platform/text/ascii_case.h"

namespace lumivo {
namespace {

// Only spaces and tabs are trimmed; SplitLines removes a trailing CR, not this function.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits on LF and drops one trailing CR from each line, so "a\r\n\nb" gives {"a", "", "b"}; a
// final newline adds no empty line, and an empty text gives no lines at all.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // When no LF is left, end is npos and the substr above took the whole remainder, so the
        // remainder is consumed too.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    // Anything after "]" is ignored; "[abc" with no "]" still names section "abc", because find
    // returns npos and substr keeps the rest.
    return Trim(line.substr(0, line.find(']')));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    std::string_view trimmed = Trim(line);
    std::size_t eq = trimmed.find('=');
    // The ";" test runs on the trimmed line, so an indented comment such as " ;a=b" is skipped as
    // well.
    if (trimmed.empty() || trimmed.front() == ';' || eq == std::string_view::npos) {
        return std::nullopt;
    }
    // The key is everything before the first "=", so "a=b=c" gives key "a" and value "b=c".
    return KeyLine{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

bool IsKeyLine(std::string_view line, std::string_view key) {
    auto parsed = ParseKeyLine(line);
    return parsed && SameIgnoringAsciiCase(parsed->key, key);
}

// Only the first matching header is returned, so a later section of the same name is never edited.
std::optional<std::size_t> FindSection(const std::vector<std::string>& lines,
                                       std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i]);
        if (name && SameIgnoringAsciiCase(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

// The value without the bytes that would end its line or the text.
std::string OneLineValue(std::string_view value) {
    std::string kept;
    kept.reserve(value.size());
    for (char c : value) {
        if (c != '\r' && c != '\n' && c != '\0') {
            kept += c;
        }
    }
    return kept;
}

// The section is matched without regard to case, so an existing "[Main]" takes an entry for
// "main". A missing section or key is written with the entry's own spelling, untrimmed.
void SetValue(std::vector<std::string>& lines, const ProfileEntry& entry) {
    std::string keyLine = entry.key + "=" + OneLineValue(entry.value);
    auto header = FindSection(lines, entry.section);
    if (!header) {
        lines.push_back("[" + entry.section + "]");
        lines.push_back(keyLine);
        return;
    }
    std::size_t lastContent = *header;
    // The scan stops at the next section header, so a key of the same name in a later section is
    // never touched.
    for (std::size_t i = *header + 1; i < lines.size() && !SectionName(lines[i]); ++i) {
        if (IsKeyLine(lines[i], entry.key)) {
            lines[i] = keyLine;
            return;
        }
        if (!Trim(lines[i]).empty()) {
            lastContent = i;
        }
    }
    // The new key goes right after the section's last non-blank line, which keeps the blank lines
    // before the next section. For example, with the header at 0, a key at 1, a blank at 2 and a
    // header at 3, lastContent is 1 and the insert lands at 2.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), keyLine);
}

}  // namespace

// sectionSeen becomes true only on a match, so headers that do not match merely switch sections
// until the wanted one has been entered. Lines before any header never match, because inSection
// starts false.
std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string& line : SplitLines(text)) {
        if (auto name = SectionName(line)) {
            if (sectionSeen) {
                break;
            }
            inSection = SameIgnoringAsciiCase(*name, section);
            sectionSeen = inSection;
            continue;
        }
        auto parsed = ParseKeyLine(line);
        if (inSection && parsed && SameIgnoringAsciiCase(parsed->key, key)) {
            return std::string(parsed->value);
        }
    }
    return std::string();
}

std::string WithProfileValues(std::string_view text, const std::vector<ProfileEntry>& entries) {
    // Every line, the last included, gets CR LF, even when the input used bare LF.
    std::vector<std::string> lines = SplitLines(text);
    for (const ProfileEntry& entry : entries) {
        SetValue(lines, entry);
    }
    std::string result;
    for (const std::string& line : lines) {
        result += line;
        result += "\r\n";
    }
    return result;
}

std::optional<std::string> ReadProfileText(const std::filesystem::path& file) {
    // Non-blocking, so that a FIFO in the file's place cannot hold the program up.
    ReadOnlyFile in(file, O_NONBLOCK);
    if (!in.isOpen()) {
        // A missing file (ENOENT) reads as "", so a write can create it; any other open failure,
        // such as EACCES, gives nullopt, which makes WriteProfileStrings give up.
        return in.openError() == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    const std::optional<struct stat> info = in.status();
    if (!info) {
        return std::nullopt;
    }
    // For WriteProfileStrings, this "" means that a FIFO, a device or an oversized file is
    // rewritten as a file holding only the entries.
    if (!S_ISREG(info->st_mode) || info->st_size > static_cast<off_t>(kMaxProfileBytes)) {
        return std::string();
    }
    // readUpTo returns at most one byte past the limit, so a size above kMaxProfileBytes shows
    // that the file grew after fstat.
    std::optional<std::string> text = in.readUpTo(kMaxProfileBytes);
    if (text && text->size() > kMaxProfileBytes) {
        return std::string();  // grew while being read
    }
    return text;
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key) {
    auto text = ReadProfileText(file);
    return text ? ProfileValue(*text, section, key) : std::string();
}

bool WriteProfileStrings(const std::filesystem::path& file,
                         const std::vector<ProfileEntry>& entries) {
    auto text = ReadProfileText(file);
    if (!text) {
        return false;
    }
    // Only SaveOutcome::Saved counts as success; any other outcome gives false.
    return SaveFileAtomically(file, WithProfileValues(*text, entries), NonRegularTarget::Replace) ==
           SaveOutcome::Saved;
}

}  // namespace lumivo
