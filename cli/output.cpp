/*
 * Converts text at the command line's edges: code page 932 lines are printed as UTF-8 with their
 * control characters made visible, and UTF-8 arguments become code page 932.
 */
#include "cli/output.h"

#include "platform/text/cp932.h"

namespace lumivo::cli {
namespace {

constexpr char kDel = 0x7F;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// U+0080..U+009F in UTF-8: C2 80 .. C2 9F.
bool IsC1At(std::string_view utf8, std::size_t at) {
    // Needs both bytes from at, so a lone 0xC2 at the end is not taken as C1 and is copied as it
    // is.
    if (at + 1 >= utf8.size() || utf8[at] != '\xC2') {
        return false;
    }
    const auto second = static_cast<unsigned char>(utf8[at + 1]);
    return second >= 0x80 && second <= 0x9F;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        // Bytes 0x80 and above go on to the C1 check, so other UTF-8 sequences pass through
        // unchanged.
        if (byte < 0x20 || utf8[at] == kDel) {
            out += '^';
            out += static_cast<char>(byte ^ 0x40);  // 0x1B -> '[', 0x7F -> '?'
        } else if (IsC1At(utf8, at)) {
            out += kReplacement;
            // Skips the pair's second byte, which the replacement already covers.
            ++at;
        } else {
            out += utf8[at];
        }
    }
    return out;
}

void PrintLine(OutputFile& out, std::string_view cp932) {
    out << VisibleText(Cp932ToUtf8(cp932)) << '\n';
}

std::string FromArgument(std::string_view utf8) {
    return Utf8ToCp932(utf8);
}

}  // namespace lumivo::cli
