/*
 * Builds the anniversary window's text and finds what saving that text as code page 932 would
 * lose. AnniversaryListText joins each entry's line, shortening a name over kShownNameBytes
 * through ShownLine and ShownName. CharactersWithoutCp932Form walks the text by code point,
 * counting lines, and asks a Cp932Forms cache whether each character converts.
 * LostCharactersQuestion turns that result into the question asked before the save.
 */
#include "ui/dialogs/anniversary_window_text.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "platform/qt/text_bridge.h"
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
        // A lead byte takes its trail byte along, so a character is never split; a lead byte in
        // the last place counts alone.
        const bool pair =
            IsLeadByte(static_cast<unsigned char>(name[end])) && end + 1 < name.size();
        const std::size_t next = end + (pair ? 2 : 1);
        // Stops at the first character that would pass room: with room 254, end 253 and a two-byte
        // character next, next is 255, so the cut falls at 253.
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
    // The name is taken to sit at textStart with its full length: textStart 6 and a 300-byte name
    // keep bytes 0 to 5, then the shortened name, then the line from byte 306.
    const std::size_t rest = entry.textStart + name.size();
    return entry.line.substr(0, entry.textStart) + ShownName(name) + entry.line.substr(rest);
}

std::string Utf8Of(char32_t c) {
    const QString text = QString::fromUcs4(&c, 1);
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Whether a save writes the character as itself (or as the code page's form of it).
class Cp932Forms {
  public:
    bool has(char32_t c) {
        if (c < 0x80) {
            return true;
        }
        // Each distinct character is converted once per instance; later lookups come from forms_.
        const auto known = forms_.find(c);
        if (known != forms_.end()) {
            return known->second;
        }
        // Surrogate code points get no form without conversion; others count as lost when the
        // converter gives "?". "?" itself is below 0x80 and returns earlier, so it is never taken
        // for a loss.
        const bool has = c < 0xD800 || c > 0xDFFF ? Utf8ToCp932(Utf8Of(c)) != "?" : false;
        forms_.emplace(c, has);
        return has;
    }

  private:
    std::unordered_map<char32_t, bool> forms_;
};

std::string CodePointText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

QString AnniversaryListText(const std::vector<Anniversary>& list,
                            const std::vector<AnniversaryPerson>& persons) {
    QString text;
    for (const Anniversary& entry : list) {
        text += ToQString(ShownLine(entry, persons[entry.person].name));
        text += QLatin1Char('\n');
    }
    return text;
}

std::vector<LostCharacter> CharactersWithoutCp932Form(const QString& text) {
    std::vector<LostCharacter> lost;
    std::unordered_map<char32_t, bool> named;
    Cp932Forms forms;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        char32_t c = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        }
        if (c == U'\n') {
            ++line;
        } else if (!forms.has(c) && named.emplace(c, true).second) {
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
    if (lost.size() > kNamedLostCharacters) {
        text +=
            Sjis("ほか ") + std::to_string(lost.size() - kNamedLostCharacters) + Sjis(" 文字\n");
    }
    text += Sjis("このまま保存しますか？");
    return text;
}

}  // namespace lumivo
