// The commands that move the working table to and from files: the start-up load, open, drop,
// save as default, save as, and the close query that also records the window's placement.

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/cp932.h"
#include "platform/qt/text_bridge.h"
#include "ui/main/main_window.h"
#include "ui/main/settings_file.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

const std::string& TableFileFilter() {
    static const std::string filter = Sjis("カンマ区切り文字ファイル(*.csv)|*.csv");
    return filter;
}

const std::string& SaveQuestionText() {
    static const std::string text = Sjis("変更したデータを保存しますか？");
    return text;
}

fs::path PathFromArgument(const QString& argument) {
    return fs::path(QFile::encodeName(argument).toStdString());
}

std::optional<fs::path> FirstDroppedFile(const QMimeData* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return PathFromArgument(url.toLocalFile());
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

void TForm1::StartupLoad() {
    state_.startupLoad(arguments_, locations_);
    showCaption();
}

void TForm1::showCaption() {
    const std::optional<std::string>& fileName = state_.captionFileName();
    QString caption = ToQString(ApplicationTitle());
    if (fileName) {
        caption = QFile::decodeName(fileName->c_str()) + QStringLiteral(" - ") + caption;
    }
    setWindowTitle(caption);
}

FileDialogRequest TForm1::tableFileRequest() const {
    FileDialogRequest request;
    request.filter = TableFileFilter();
    request.defaultSuffix = "csv";
    request.folder = state_.LastFolder;
    return request;
}

void TForm1::saveQuestion() {
    if (!state_.Modified) {
        return;
    }
    Answer answer = dialogs_.showMessage(this, SaveQuestionText(), ApplicationTitle(),
                                         MessageIcon::Question, MessageButtons::YesNo);
    if (answer == Answer::Yes) {
        SaveAs1Click();
    }
}

// A file that cannot be read leaves the working table, the buttons and the caption as they were.
void TForm1::loadTableFile(const fs::path& path) {
    state_.loadTableFile(path, [this] { RebuildPersons(); });
    showCaption();
}

void TForm1::Read1Click() {
    saveQuestion();
    std::optional<fs::path> chosen = dialogs_.chooseFileToOpen(this, tableFileRequest());
    if (!chosen) {
        return;
    }
    loadTableFile(*chosen);
}

void TForm1::Save1Click() {
    static const std::string question = Sjis("標準設定としてLumivo.csvに保存しますか？");
    static const std::string caption = Sjis("確認");
    static const std::string done = Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。");
    if (dialogs_.showMessage(this, question, caption, MessageIcon::Question,
                             MessageButtons::YesNo) != Answer::Yes) {
        return;
    }
    state_.saveAsDefault();
    dialogs_.plainMessage(this, done);
    showCaption();
}

void TForm1::SaveAs1Click() {
    static const std::string saved = Sjis(" に保存しました。");
    std::optional<fs::path> chosen = dialogs_.chooseFileToSave(this, tableFileRequest());
    if (!chosen) {
        return;
    }
    state_.saveTableAs(*chosen);
    dialogs_.plainMessage(this, PathForMessage(*chosen) + saved);
    showCaption();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedTableFile(event) || !TakeAsCopy(event)) {
        event->ignore();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    std::optional<fs::path> path = DroppedTableFile(event);
    if (!path || !TakeAsCopy(event)) {
        event->ignore();
        return;
    }
    runCommand([&] {
        saveQuestion();
        loadTableFile(*path);
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run asked to end right after start-up closes without questions or settings.
    if (state_.quitRequested) {
        event->accept();
        return;
    }
    bool canClose = false;
    runCommand([&] {
        if (state_.Modified) {
            Answer answer =
                dialogs_.showMessage(this, SaveQuestionText(), ApplicationTitle(),
                                     MessageIcon::Question, MessageButtons::YesNoCancel);
            if (answer == Answer::Cancel) {
                return;
            }
            if (answer == Answer::Yes) {
                SaveAs1Click();  // a failed save ends the close here
            }
        }
        canClose = true;
    });
    if (canClose) {
        // A settings file that cannot be written is reported; the window closes all the same.
        runCommand([&] { WriteSettings(*this, locations_); });
    }
    event->setAccepted(canClose);
}

}  // namespace lumivo
