#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace lumivo {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct FileDialogRequest {
    std::string title;   // code page 932; empty = the toolkit's own
    std::string filter;  // "カンマ区切り文字ファイル(*.csv)|*.csv" form, code page 932
    std::string defaultSuffix;     // "csv"
    std::filesystem::path folder;  // initial folder
    std::string proposedName;      // code page 932; may be empty
};

// Every message box and file dialog goes through this, so tests can answer them.
// Texts are code page 932.
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    virtual Answer showMessage(QWidget* parent, const std::string& text, const std::string& caption,
                               MessageIcon icon, MessageButtons buttons) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToOpen(QWidget* parent,
                                                                  const FileDialogRequest& req) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(QWidget* parent,
                                                                  const FileDialogRequest& req) = 0;

    // A plain message: the application title as caption, no icon, OK, centred on the screen.
    void plainMessage(QWidget* parent, const std::string& text);
    // The application-wide error report: title caption, error icon, OK, "." rule applied.
    void errorMessage(QWidget* parent, const std::string& text);
};

// The real implementation: QMessageBox and QFileDialog.
UserDialogs& SystemDialogs();

// "ルミボ" (code page 932).
const std::string& ApplicationTitle();

// Appends "." when the message's last byte sorts after "." (0x2E).
std::string WithFullStop(std::string message);

}  // namespace lumivo
