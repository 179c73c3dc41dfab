/*
 * Builds the program's file error messages in code page 932. Each one puts the path, as
 * PathForMessage renders it, between two fixed Japanese texts that Sjis converts. The stream error
 * text is converted once and then kept.
 */
#include "platform/files/file_messages.h"

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// before + the path + after, the texts given in UTF-8.
std::string AroundPath(const char* before, const std::filesystem::path& path, const char* after) {
    return Sjis(before) + PathForMessage(path) + Sjis(after);
}

}  // namespace

std::string CannotOpenFileMessage(const std::filesystem::path& file) {
    return AroundPath("ファイル ", file, " は開けません");
}

std::string CannotCreateFileMessage(const std::filesystem::path& file) {
    return AroundPath("ファイル ", file, " を作成できません");
}

std::string CannotCreateFolderMessage(const std::filesystem::path& folder) {
    return AroundPath("フォルダ ", folder, " を作成できません");
}

std::string CannotRemoveFileMessage(const std::filesystem::path& file) {
    return AroundPath("ファイル ", file, " を削除できません");
}

std::string CannotWriteMessage(const std::filesystem::path& file) {
    // With an empty before text, the message starts with the path itself.
    return AroundPath("", file, " に書き込めません");
}

const std::string& StreamWriteErrorMessage() {
    // A function-local static is set up on the first call only, so later calls return the same
    // string without converting it again.
    static const std::string message = Sjis("ストリームへの書き込みエラー");
    return message;
}

}  // namespace lumivo
