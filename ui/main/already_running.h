#pragma once

#include <filesystem>

#include "platform/qt/user_dialogs.h"

class QWidget;

namespace lumivo {

// Says that the program runs already: "既に起動されています。", the program's file name
// without its extension as caption, a warning icon and OK. parent: the running window the
// message speaks of, or none when a later start says it alone.
void SayAlreadyRunning(UserDialogs& dialogs, QWidget* parent, const std::filesystem::path& program);

}  // namespace lumivo
