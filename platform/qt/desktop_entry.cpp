#include "platform/qt/desktop_entry.h"

#include <system_error>

#include "platform/app_error.h"
#include "platform/checked_save.h"
#include "platform/cp932.h"
#include "platform/qt/user_dialogs.h"

namespace lumivo {
namespace {

// Escapes of the desktop entry's string values; they apply on top of the Exec quoting.
std::string EscapeStringValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string TitleUtf8() {
    return Cp932ToUtf8(ApplicationTitle());
}

}  // namespace

std::string QuoteExecArgument(std::string_view path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            out += '\\';
        } else if (c == '%') {
            out += '%';
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string DesktopEntryText(const std::filesystem::path& program, const std::string& icon) {
    // The same comment as the application entry that the installation brings.
    static const std::string kComment = "誕生日から何日めかと年齢を数えます";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EscapeStringValue(TitleUtf8()) + "\n" + "Comment=" + kComment + "\n" +
           "Icon=" + EscapeStringValue(icon) + "\n" +
           "Exec=" + EscapeStringValue(QuoteExecArgument(program.string())) + "\n";
}

std::filesystem::path DesktopEntryPath(const std::filesystem::path& folder) {
    return folder / (TitleUtf8() + ".desktop");
}

void WriteDesktopEntry(const std::filesystem::path& entryPath, const std::filesystem::path& program,
                       const std::string& icon) {
    SaveFileOrThrow(entryPath, DesktopEntryText(program, icon));
    using std::filesystem::perms;
    std::error_code ec;
    std::filesystem::permissions(entryPath,
                                 perms::owner_exec | perms::group_exec | perms::others_exec,
                                 std::filesystem::perm_options::add, ec);
    if (ec) {
        static const std::string kBefore = Sjis("ファイル ");
        static const std::string kAfter = Sjis(" を作成できません");
        throw EFileError(kBefore + PathForMessage(entryPath) + kAfter);
    }
}

std::string EscapeDesktopEntryValue(std::string_view value) {
    return EscapeStringValue(value);
}

}  // namespace lumivo
