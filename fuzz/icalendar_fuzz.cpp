// The iCalendar text value and line folding: any bytes as the text of an anniversary.
//
// Properties: an escaped text holds no line break and no control character but the tab, and
// unescaping it gives the text back without those control characters (a CR LF, CR or LF as one
// line break). A folded line unfolds to the line; no physical line is longer than 75 octets; a
// continuation starts with one blank and, for UTF-8 input, never inside a character. Any bytes,
// UTF-8 or not, fold in a finite number of steps.

#include <string>
#include <string_view>

#include "calendar/icalendar.h"
#include "fuzz/fuzz_support.h"

using namespace lumivo;

namespace {

std::string Unescaped(std::string_view escaped) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            out += escaped[i];
            continue;
        }
        LUMIVO_FUZZ_REQUIRE(i + 1 < escaped.size());
        const char c = escaped[++i];
        LUMIVO_FUZZ_REQUIRE(c == '\\' || c == ';' || c == ',' || c == 'n');
        out += c == 'n' ? '\n' : c;
    }
    return out;
}

// The text as a calendar program reads it back: line breaks as LF, other controls gone.
std::string Expected(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text[i] == '\r' || text[i] == '\n') {
            out += '\n';
            i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        } else if ((byte >= 0x20 && byte != 0x7F) || text[i] == '\t') {
            out += text[i];
        }
    }
    return out;
}

void CheckFolding(const std::string& line, bool utf8) {
    const std::string folded = FoldICalendarLine(line);
    std::string unfolded;
    std::size_t pos = 0;
    while (pos < folded.size()) {
        const std::size_t end = folded.find("\r\n", pos);
        LUMIVO_FUZZ_REQUIRE(end != std::string::npos);
        LUMIVO_FUZZ_REQUIRE(end - pos <= 75);
        std::string_view physical(folded.data() + pos, end - pos);
        if (pos > 0) {
            LUMIVO_FUZZ_REQUIRE(!physical.empty() && physical[0] == ' ');
            physical.remove_prefix(1);
            const bool insideCharacter =
                !physical.empty() && (static_cast<unsigned char>(physical[0]) & 0xC0) == 0x80;
            LUMIVO_FUZZ_REQUIRE(!(utf8 && insideCharacter));
        }
        unfolded.append(physical);
        pos = end + 2;
    }
    LUMIVO_FUZZ_REQUIRE(unfolded == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // As the program makes a summary: code page 932 bytes converted to UTF-8.
    const std::string text = Cp932ToUtf8(bytes);
    const std::string escaped = EscapeICalendarText(text);
    LUMIVO_FUZZ_REQUIRE(escaped.find_first_of("\r\n") == std::string::npos);
    LUMIVO_FUZZ_REQUIRE(Unescaped(escaped) == Expected(text));
    CheckFolding("SUMMARY:" + escaped, true);
    // Content lines hold no line breaks; the rest may be anything, UTF-8 or not.
    std::string raw = bytes;
    std::erase_if(raw, [](char c) { return c == '\r' || c == '\n'; });
    CheckFolding(raw, false);
    return 0;
}
