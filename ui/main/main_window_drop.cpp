// Table files from outside: dropped on the window, or handed over by a later start of the
// program. Both are taken the same way, after the event that brought them has ended.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <optional>

#include "session/table_file_name.h"
#include "ui/main/main_window.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

// How often a file that arrived while a modal dialog is open looks whether it has closed.
constexpr std::chrono::milliseconds kModalPoll{200};

std::optional<fs::path> FirstDroppedFile(const QMimeData* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return fs::path(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return std::nullopt;
}

// A drag is taken only as a copy, whatever the source proposes: a file manager that offers
// to move the file would otherwise delete what it dragged.
bool TakeAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

// Only a table file is taken, already when the drag enters, so the pointer tells the truth.
std::optional<fs::path> DroppedTableFile(const QDropEvent* event) {
    std::optional<fs::path> path = FirstDroppedFile(event->mimeData());
    if (!path || !HasCsvExtension(*path)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedTableFile(event) || !TakeAsCopy(event)) {
        event->ignore();
    }
}

// The drop is accepted and ends at once, so the source learns that it went through; the save
// question, a modal loop of its own, would otherwise hold the drag open until it is answered.
void TForm1::dropEvent(QDropEvent* event) {
    std::optional<fs::path> path = DroppedTableFile(event);
    if (!path || !TakeAsCopy(event)) {
        event->ignore();
        return;
    }
    takeDroppedFileLater(*path);
}

void TForm1::takeDroppedFileLater(const fs::path& path) {
    arrivedFiles_.push_back(path);
    takeArrivedFilesAfter(std::chrono::milliseconds(0));
}

// One timer for the whole queue: files are taken one by one in the order they came, each from
// an event-loop turn of its own.
void TForm1::takeArrivedFilesAfter(std::chrono::milliseconds delay) {
    if (arrivedFilesTimed_) {
        return;
    }
    arrivedFilesTimed_ = true;
    QTimer::singleShot(delay, this, [this] {
        arrivedFilesTimed_ = false;
        takeNextArrivedFile();
    });
}

void TForm1::takeNextArrivedFile() {
    // A file that arrives while a modal dialog is open waits until the dialog is closed, so
    // that the dialog never hands back a table that replaces the file's. A file that arrives
    // while an earlier one is being taken (its save question is open) waits for that one.
    if (takingArrivedFile_ || arrivedFiles_.empty()) {
        return;
    }
    if (QApplication::activeModalWidget() != nullptr) {
        takeArrivedFilesAfter(kModalPoll);
        return;
    }
    const fs::path path = arrivedFiles_.front();
    arrivedFiles_.pop_front();
    takingArrivedFile_ = true;
    takeDroppedFile(path);
    takingArrivedFile_ = false;
    if (!arrivedFiles_.empty()) {
        takeArrivedFilesAfter(std::chrono::milliseconds(0));
    }
}

void TForm1::takeDroppedFile(const fs::path& path) {
    // Another kind of file is ignored, without even the save question.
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
