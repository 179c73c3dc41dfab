#pragma once

#include <filesystem>
#include <string_view>

namespace lumivo {

// Saves bytes atomically (SaveFileAtomically) and turns a failure into the file errors the user
// sees: EFileError "ファイル %s を作成できません" when the file cannot be created, "ストリームへの
// 書き込みエラー" when not every byte could be written. Any old file is then left as it was.
void SaveFileOrThrow(const std::filesystem::path& target, std::string_view bytes);

}  // namespace lumivo
