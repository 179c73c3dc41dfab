#pragma once

#include <functional>
#include <string>

class QWidget;

namespace lumivo {

class UserDialogs;

// The question asked before unsaved edits would be lost: question (code page 932) with the
// application title as caption, a question icon and Yes/No, or Yes/No/Cancel with withCancel.
// On Yes runs save, which returns false when the user cancelled its file dialog; an error of the
// save passes on. Returns whether the command that asked may go on: after No, or after a save
// that went through; not after Cancel nor after a cancelled save, so that nothing is lost.
bool MaybeSave(UserDialogs& dialogs, QWidget* parent, const std::string& question, bool withCancel,
               const std::function<bool()>& save);

}  // namespace lumivo
