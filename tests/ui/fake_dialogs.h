#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/user_dialogs.h"

namespace lumivo::testing {

// Answers message boxes and file dialogs from queues and records what was shown.
class FakeDialogs : public UserDialogs {
  public:
    struct Shown {
        std::string text;     // code page 932
        std::string caption;  // code page 932
        MessageIcon icon;
        MessageButtons buttons;
        QWidget* parent;  // the window the message is shown over
    };

    std::vector<Shown> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::deque<Answer> answers;                              // default: Yes / Ok
    std::deque<std::optional<std::filesystem::path>> files;  // default: cancelled
    // Thrown by the next file dialog instead of answering: a failure that is not an AppError.
    std::optional<std::filesystem::filesystem_error> fileDialogError;
    // Runs while each message box is up, before it is answered: what the windows show then.
    std::function<void(const Shown&)> whileShown;

    Answer showMessage(QWidget* parent, const std::string& text, const std::string& caption,
                       MessageIcon icon, MessageButtons buttons) override {
        messages.push_back({text, caption, icon, buttons, parent});
        if (whileShown) {
            whileShown(messages.back());
        }
        if (buttons == MessageButtons::Ok) {
            return Answer::Ok;
        }
        if (answers.empty()) {
            return Answer::Yes;
        }
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::filesystem::path> chooseFileToOpen(QWidget*,
                                                          const FileDialogRequest& r) override {
        return nextFile(r);
    }
    std::optional<std::filesystem::path> chooseFileToSave(QWidget*,
                                                          const FileDialogRequest& r) override {
        return nextFile(r);
    }

  private:
    std::optional<std::filesystem::path> nextFile(const FileDialogRequest& r) {
        fileRequests.push_back(r);
        if (fileDialogError) {
            const std::filesystem::filesystem_error error = *fileDialogError;
            fileDialogError.reset();
            throw error;
        }
        if (files.empty()) {
            return std::nullopt;
        }
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

}  // namespace lumivo::testing
