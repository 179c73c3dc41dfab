/*
 * Builds and writes desktop entries that start the program. The program's path is checked for use
 * in an entry, quoted for the Exec key, and each string value is escaped; the text is then saved
 * atomically and the file is marked executable. The application entry kind adds a %f argument, a
 * MIME type and a category. Entry files are named after the application title or the application
 * id. A path that is relative, has no file name, holds a control character or fails the UTF-8
 * check is refused before anything is written.
 */
#include "platform/desktop/desktop_entry.h"

#include <algorithm>
#include <system_error>

#include "platform/desktop/application_id.h"
#include "platform/files/atomic_save.h"
#include "platform/files/file_messages.h"
#include "platform/program/app_error.h"
#include "platform/program/application_title.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

bool HasControlCharacter(std::string_view text) {
    // The byte is widened as unsigned so that UTF-8 bytes 0x80 and above are not taken for control
    // characters; tab and newline do count here.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string ExecValue(const std::filesystem::path& program, EntryKind kind) {
    std::string exec = QuoteExecArgument(program.native());
    if (kind == EntryKind::ApplicationEntry) {
        // %f is the field code the launcher replaces with one file, so the application entry can
        // open a file that is handed to it.
        exec += " %f";
    }
    return exec;
}

}  // namespace

// Wraps the path in double quotes, backslash-escapes the four characters that stay special inside
// them, and doubles % so it is not read as a field code: /opt/a$b%c becomes "/opt/a\$b%%c".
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

bool UsableInEntry(const std::filesystem::path& path, EntryPathRole role) {
    const std::string& text = path.native();
    // native() is the path's byte string, checked in the form it will take in the entry.
    if (!path.is_absolute() || !path.has_filename() || HasControlCharacter(text) ||
        !IsWellFormedUtf8(text)) {
        return false;
    }
    // A program path may not contain %, while an argument path may; every other check applies to
    // both roles.
    return role == EntryPathRole::Argument || text.find('%') == std::string::npos;
}

void CheckProgramForEntry(const std::filesystem::path& program) {
    // Built once, on the first call; the path inside the message goes through PathForMessage.
    static const std::string kHead = Sjis("プログラムのパス ");
    static const std::string kTail = Sjis(" には、デスクトップエントリに書けない文字があります");
    if (!UsableInEntry(program, EntryPathRole::Program)) {
        throw AppError(kHead + PathForMessage(program) + kTail);
    }
}

std::string DesktopEntryText(const std::filesystem::path& program, const std::string& icon,
                             EntryKind kind) {
    // The same comment as the application entry that the installation brings.
    static const std::string kComment = "誕生日から何日めかと年齢を数えます";
    // Each value except Comment and StartupWMClass, which are constant, goes through
    // EscapeDesktopEntryValue. Exec is quoted first and escaped second, so /opt/a\b ends up as
    // "/opt/a\\\\b" in the file.
    std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" +
        EscapeDesktopEntryValue(kApplicationTitle) + "\n" + "Comment=" + kComment + "\n" +
        "Icon=" + EscapeDesktopEntryValue(icon) + "\n" +
        "Exec=" + EscapeDesktopEntryValue(ExecValue(program, kind)) + "\n" +
        "TryExec=" + EscapeDesktopEntryValue(program.native()) + "\n" +
        "StartupWMClass=" + std::string(kApplicationId) + "\n";
    if (kind == EntryKind::ApplicationEntry) {
        // CSV files under the type's older name, as the installed entry: offered among the
        // programs that open them, without taking the double click from a spreadsheet program.
        text += "MimeType=text/x-comma-separated-values;\nCategories=Utility;\n";
    }
    return text;
}

std::filesystem::path DesktopEntryPath(const std::filesystem::path& folder) {
    // A title T gives folder/T.desktop.
    return folder / (std::string(kApplicationTitle) + ".desktop");
}

std::filesystem::path ApplicationEntryPath(const std::filesystem::path& folder) {
    // Named by the application id, the same name Qt is given as the desktop file name, so a
    // running window can be tied to this entry.
    return folder / (std::string(kApplicationId) + ".desktop");
}

void WriteDesktopEntry(const std::filesystem::path& entryPath, const std::filesystem::path& program,
                       const std::string& icon, EntryKind kind) {
    // The program path is checked before saving, so an unusable path leaves any existing entry
    // untouched.
    CheckProgramForEntry(program);
    SaveFileOrThrow(entryPath, DesktopEntryText(program, icon, kind));
    using std::filesystem::perms;
    std::error_code ec;
    // Adds the execute bits for owner, group and others to whatever mode the save left; the read
    // and write bits are kept.
    std::filesystem::permissions(entryPath,
                                 perms::owner_exec | perms::group_exec | perms::others_exec,
                                 std::filesystem::perm_options::add, ec);
    // The entry is already saved when this fails, but without the added bits; the error is the
    // same cannot-create message the save itself would raise.
    if (ec) {
        throw EFileError(CannotCreateFileMessage(entryPath));
    }
}

// Escapes of the desktop entry's string values; they apply on top of the Exec quoting.
std::string EscapeDesktopEntryValue(std::string_view value) {
    // Backslash doubles, and newline, tab and carriage return each become a two-character escape,
    // so a tab inside a value becomes \t.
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
