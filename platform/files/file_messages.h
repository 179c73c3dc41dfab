#pragma once

#include <filesystem>
#include <string>

namespace lumivo {

// The messages about a file or folder, in code page 932, the path shown as PathForMessage
// shows it.

// "ファイル %s は開けません"
std::string CannotOpenFileMessage(const std::filesystem::path& file);
// "ファイル %s を作成できません"
std::string CannotCreateFileMessage(const std::filesystem::path& file);
// "フォルダ %s を作成できません"
std::string CannotCreateFolderMessage(const std::filesystem::path& folder);
// "ファイル %s を削除できません"
std::string CannotRemoveFileMessage(const std::filesystem::path& file);
// "%s に書き込めません"
std::string CannotWriteMessage(const std::filesystem::path& file);
// "ストリームへの書き込みエラー": a save that stopped part way.
const std::string& StreamWriteErrorMessage();

}  // namespace lumivo
