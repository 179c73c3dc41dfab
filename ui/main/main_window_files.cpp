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

#include "platform/ascii_case.h"
#include "platform/cp932.h"
#include "platform/qt/text_bridge.h"
#include "table/table_file.h"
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

// The extension is the part of the file name from its last ".", compared in lower case.
bool HasCsvExtension(const fs::path& path) {
    std::string name = path.filename().string();
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    return AsciiLowerCase(std::string_view(name).substr(dot)) == ".csv";
}

fs::path FolderOf(const fs::path& path) {
    return path.parent_path() / "";
}

fs::path PathFromArgument(const QString& argument) {
    return fs::path(QFile::encodeName(argument).toStdString());
}

FileDialogRequest TableFileRequest(const TForm1& form) {
    FileDialogRequest request;
    request.filter = TableFileFilter();
    request.defaultSuffix = "csv";
    request.folder = form.LastFolder;
    return request;
}

void ShowTitleOnly(TForm1& form) {
    form.setWindowTitle(ToQString(ApplicationTitle()));
}

// CurrentFile, LastFolder and the caption "<file name> - <title>" after a load or save.
void TakeAsCurrentFile(TForm1& form, const fs::path& path) {
    form.CurrentFile = path;
    form.LastFolder = FolderOf(path);
    form.setWindowTitle(QFile::decodeName(path.filename().string().c_str()) +
                        QStringLiteral(" - ") + ToQString(ApplicationTitle()));
}

// Asks to save unsaved edits; a failed save ends the command, a cancelled one does not.
void SaveQuestion(TForm1& form) {
    if (!form.Modified) {
        return;
    }
    Answer answer = form.dialogs.showMessage(&form, SaveQuestionText(), ApplicationTitle(),
                                             MessageIcon::Question, MessageButtons::YesNo);
    if (answer == Answer::Yes) {
        form.SaveAs1Click();
    }
}

// Reads into a fresh table so that a file that cannot be read leaves the working table, the
// buttons and the caption as they were.
void LoadTableFile(TForm1& form, const fs::path& path) {
    PersonTable table;
    ReadTableFile(table, path, TableSource::RegularFileOnly);
    form.StringGrid1 = table;
    form.RebuildPersons();
    form.Modified = false;
    TakeAsCurrentFile(form, path);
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
    DefaultTablePath = Locations.defaultTable;
    // The argument is taken as the bytes given: a name that is not UTF-8 still opens.
    const std::string argument = arguments.empty() ? std::string() : arguments.front();
    if (!argument.empty()) {
        CommandLinePath = fs::path(argument);
        if (!HasCsvExtension(CommandLinePath)) {
            quitRequested = true;
        }
        ReadTableFile(StringGrid1, CommandLinePath, TableSource::RegularFileOnly);
        TakeAsCurrentFile(*this, CommandLinePath);
        return;
    }
    std::error_code ec;
    if (fs::is_regular_file(DefaultTablePath, ec)) {
        ReadTableFile(StringGrid1, DefaultTablePath, TableSource::RegularFileOnly);
    } else {
        StringGrid1 = StringGrid2;
    }
    CurrentFile = DefaultTablePath;
    // Beside the program in portable use; in installed use the home folder, not the hidden
    // data folder that holds the default table.
    LastFolder = Locations.dialogFolder / "";
    ShowTitleOnly(*this);
}

void TForm1::Read1Click() {
    SaveQuestion(*this);
    std::optional<fs::path> chosen = dialogs.chooseFileToOpen(this, TableFileRequest(*this));
    if (!chosen) {
        return;
    }
    LoadTableFile(*this, *chosen);
}

void TForm1::Save1Click() {
    static const std::string question = Sjis("標準設定としてLumivo.csvに保存しますか？");
    static const std::string caption = Sjis("確認");
    static const std::string done = Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。");
    if (dialogs.showMessage(this, question, caption, MessageIcon::Question,
                            MessageButtons::YesNo) != Answer::Yes) {
        return;
    }
    CreateParentFolders(DefaultTablePath);
    WriteTableFile(StringGrid1, DefaultTablePath);
    dialogs.plainMessage(this, done);
    ShowTitleOnly(*this);
    Modified = false;
}

void TForm1::SaveAs1Click() {
    static const std::string saved = Sjis(" に保存しました。");
    std::optional<fs::path> chosen = dialogs.chooseFileToSave(this, TableFileRequest(*this));
    if (!chosen) {
        return;
    }
    WriteTableFile(StringGrid1, *chosen);
    dialogs.plainMessage(this, PathForMessage(*chosen) + saved);
    Modified = false;
    TakeAsCurrentFile(*this, *chosen);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedTableFile(event) || !TakeAsCopy(event)) {
        event->ignore();
    }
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
        SaveQuestion(*this);
        LoadTableFile(*this, *path);
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run asked to end right after start-up closes without questions or settings.
    if (quitRequested) {
        event->accept();
        return;
    }
    bool canClose = false;
    runCommand([&] {
        if (Modified) {
            Answer answer = dialogs.showMessage(this, SaveQuestionText(), ApplicationTitle(),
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
        runCommand([&] { WriteSettings(*this, Locations); });
    }
    event->setAccepted(canClose);
}

}  // namespace lumivo
