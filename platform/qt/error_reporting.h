#pragma once

#include <functional>

#include "platform/qt/user_dialogs.h"

class QWidget;

namespace lumivo {

// Runs one command of a window. An exception ends it and is shown as the application-wide error
// report over owner: an AppError's message as it stands, any other exception's text converted
// from UTF-8. Returns whether the command ran to its end, so a caller can undo what it began.
bool RunReportingErrors(UserDialogs& dialogs, QWidget* owner, const std::function<void()>& body);

}  // namespace lumivo
