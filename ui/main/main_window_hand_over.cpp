// A table file that a later start of the program handed over: taken as a drop of that file.

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "platform/desktop/bring_to_front.h"
#include "session/table_file_name.h"
#include "ui/main/main_window.h"

namespace lumivo {
namespace {

// How often a file handed over while a modal dialog is open looks whether it has closed.
constexpr std::chrono::milliseconds kModalPoll{200};

}  // namespace

void TForm1::openHandedOverFile(const std::filesystem::path& path) {
    BringToFront(this);
    // From the event loop: the request arrives inside a socket notice, the save question is a
    // modal loop of its own.
    QTimer::singleShot(0, this, [this, path] { takeHandedOverFile(path); });
}

void TForm1::takeHandedOverFile(const std::filesystem::path& path) {
    // A drop cannot reach the window while a modal dialog is open; the file waits until the
    // dialog is closed, so that the dialog never hands back a table that replaces the file's.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kModalPoll, this, [this, path] { takeHandedOverFile(path); });
        return;
    }
    // As a drop: another kind of file is ignored, without even the save question.
    if (!HasCsvExtension(path)) {
        return;
    }
    runCommand([&] {
        if (maybeSave(false)) {
            loadTableFile(path);
        }
    });
}

}  // namespace lumivo
