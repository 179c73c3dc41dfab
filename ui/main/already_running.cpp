/*
 * Shows the already-running warning through the given dialogs object, captioned with the program's
 * file stem.
 */
#include "ui/main/already_running.h"

#include <string>

#include "platform/text/cp932.h"

namespace lumivo {

void SayAlreadyRunning(UserDialogs& dialogs, QWidget* parent,
                       const std::filesystem::path& program) {
    // Converted at the first call and kept for later calls.
    static const std::string text = Sjis("既に起動されています。");
    dialogs.showMessage(parent, text, PathForMessage(program.stem()), MessageIcon::Warning,
                        MessageButtons::Ok);
}

}  // namespace lumivo
