#pragma once

#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>

class QObject;

namespace lumivo {

// The file: URL of a local path, byte for byte: a path that Qt's file names can hold goes through
// them, one whose bytes they cannot (a folder name in Shift-JIS under a UTF-8 locale) is
// percent-encoded from its bytes, so that the URL still names the file.
QUrl LocalFileUrl(const std::filesystem::path& path);

// The message "ヘルプのページ %s を開けません" for the page.
std::string HelpPageMessage(const std::filesystem::path& helpPage);

// Asks the desktop to open the help page. The desktop's opener, xdg-open on PATH, runs apart from
// the program: when it cannot start or ends with an error status (a desktop without a browser),
// failed is called from the event loop with the message; owner keeps the watch on it. Without
// xdg-open, Qt's own way is asked, and a page it cannot open throws AppError with the message.
void OpenHelpPage(const std::filesystem::path& helpPage, QObject* owner,
                  std::function<void(const std::string& message)> failed);

}  // namespace lumivo
