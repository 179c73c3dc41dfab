/*
 * Turns anniversary entries into the editable UTF-8 list text, shortening overlong names, and
 * finds the characters a code page 932 save would write as "?", along with the question that names
 * them. AnniversaryListText works on each entry's code page 932 line, splices a shortened name in
 * at textStart, and converts the line to UTF-8 only afterwards.
 */
#include "session/anniversary_text.h"

#include <cstdio>
#include <unordered_set>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

constexpr std::size_t kNamedLostCharacters = 10;

// The name cut at a character's end so that "…" still fits within kShownNameBytes. Bytes that are
// not code page 932 count one each.
std::string ShownName(std::string_view name) {
    static const std::string kEllipsis = Sjis("…");
    if (name.size() <= kShownNameBytes) {
        return std::string(name);
    }
    const std::size_t room = kShownNameBytes - kEllipsis.size();
    std::size_t end = 0;
    while (end < name.size()) {
        // A lead byte with nothing after it counts as one byte, so the loop never reads past the
        // name.
        const bool pair =
            IsLeadByte(static_cast<unsigned char>(name[end])) && end + 1 < name.size();
        const std::size_t next = end + (pair ? 2 : 1);
        // Stops before any character that would cross room, so a two-byte character is never
        // split; end may then fall one byte short of room.
        if (next > room) {
            break;
        }
        end = next;
    }
    return std::string(name.substr(0, end)) + kEllipsis;
}

std::string ShownLine(const Anniversary& entry, const std::string& name) {
    if (name.size() <= kShownNameBytes) {
        return entry.line;
    }
    // The line holds the name at textStart, and everything after the name is kept unchanged.
    const std::size_t rest = entry.textStart + name.size();
    return entry.line.substr(0, entry.textStart) + ShownName(name) + entry.line.substr(rest);
}

std::string CodePointText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

std::string AnniversaryListText(const std::vector<Anniversary>& list,
                                const std::vector<AnniversaryPerson>& persons) {
    std::string text;
    for (const Anniversary& entry : list) {
        text += Cp932ToUtf8(ShownLine(entry, persons[entry.person].name));
        text += '\n';
    }
    return text;
}

std::vector<LostCharacter> CharactersWithoutCp932Form(std::string_view utf8) {
    std::vector<LostCharacter> lost;
    std::unordered_set<char32_t> named;
    int line = 1;
    // NextUtf8CodePoint advances at; line counts the LFs seen, starting from 1.
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextUtf8CodePoint(utf8, at);
        if (c == U'\n') {
            ++line;
        } else if (!HasCp932Form(c) && named.insert(c).second) {
            lost.push_back({c, line});
        }
    }
    return lost;
}

std::string LostCharactersQuestion(const std::vector<LostCharacter>& lost) {
    std::string text = Sjis("次の文字はシフトJISにないため、「?」として保存されます。\n");
    for (std::size_t i = 0; i < lost.size() && i < kNamedLostCharacters; ++i) {
        text += std::to_string(lost[i].line) + Sjis("行目: ") + CodePointText(lost[i].codePoint);
        text += '\n';
    }
    // Only the first kNamedLostCharacters are named; for example, 13 lost characters name 10 and
    // add a line counting the other 3.
    if (lost.size() > kNamedLostCharacters) {
        text +=
            Sjis("ほか ") + std::to_string(lost.size() - kNamedLostCharacters) + Sjis(" 文字\n");
    }
    text += Sjis("このまま保存しますか？");
    return text;
}

}  // namespace lumivo
