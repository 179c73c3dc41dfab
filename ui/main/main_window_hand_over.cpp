// A table file that a later start of the program handed over: taken as a drop of that file.

#include <filesystem>

#include "platform/desktop/bring_to_front.h"
#include "ui/main/main_window.h"

namespace lumivo {

void TForm1::openHandedOverFile(const std::filesystem::path& path) {
    BringToFront(this);
    // The request arrives inside a socket notice; the file is taken from the event loop.
    takeDroppedFileLater(path);
}

}  // namespace lumivo
