#include "platform/qt/desktop_entry.h"

#include <algorithm>
#include <system_error>

#include "platform/app_error.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/file_messages.h"
#include "platform/qt/user_dialogs.h"

namespace lumivo {
namespace {

std::string TitleUtf8() {
    return Cp932ToUtf8(ApplicationTitle());
}

// A desktop entry is UTF-8 text and its Exec names the program by its full path; a path that
// is empty, relative, not UTF-8 or holds control characters cannot be written there so that
// the desktop would start the program.
bool UsableInExec(const std::filesystem::path& program) {
    const std::string& path = program.native();
    const bool control = std::any_of(path.begin(), path.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    return program.is_absolute() && program.has_filename() && !control && IsWellFormedUtf8(path);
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
           EscapeDesktopEntryValue(TitleUtf8()) + "\n" + "Comment=" + kComment + "\n" +
           "Icon=" + EscapeDesktopEntryValue(icon) + "\n" +
           "Exec=" + EscapeDesktopEntryValue(QuoteExecArgument(program.string())) + "\n";
}

std::filesystem::path DesktopEntryPath(const std::filesystem::path& folder) {
    return folder / (TitleUtf8() + ".desktop");
}

void WriteDesktopEntry(const std::filesystem::path& entryPath, const std::filesystem::path& program,
                       const std::string& icon) {
    if (!UsableInExec(program)) {
        throw EFileError(CannotCreateFileMessage(entryPath));
    }
    SaveFileOrThrow(entryPath, DesktopEntryText(program, icon));
    using std::filesystem::perms;
    std::error_code ec;
    std::filesystem::permissions(entryPath,
                                 perms::owner_exec | perms::group_exec | perms::others_exec,
                                 std::filesystem::perm_options::add, ec);
    if (ec) {
        throw EFileError(CannotCreateFileMessage(entryPath));
    }
}

// Escapes of the desktop entry's string values; they apply on top of the Exec quoting.
std::string EscapeDesktopEntryValue(std::string_view value) {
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

}  // namespace lumivo
