#pragma once

#include <QUrl>
#include <filesystem>

namespace lumivo {

// The file: URL of a local path, byte for byte: a path that Qt's file names can hold goes through
// them, one whose bytes they cannot (a folder name in Shift-JIS under a UTF-8 locale) is
// percent-encoded from its bytes, so that the URL still names the file.
QUrl LocalFileUrl(const std::filesystem::path& path);

// Asks the desktop to open the help page. Throws AppError "ヘルプのページ %s を開けません" when it
// cannot (no program to open it with).
void OpenHelpPage(const std::filesystem::path& helpPage);

}  // namespace lumivo
