// The commands that move the working table to and from files: open, save as default, save as,
// and the close query that also records the window's placement.

#include <QCloseEvent>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/qt/save_question.h"
#include "platform/text/cp932.h"
#include "ui/main/main_window.h"
#include "ui/main/settings_file.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

const std::string& TableFileFilter() {
    static const std::string filter = Sjis("カンマ区切り文字ファイル(*.csv)|*.csv");
    return filter;
}

// A table file that another program changed since the window read or saved it is replaced only
// when the user says so.
bool MayReplace(UserDialogs& dialogs, QWidget* parent, const Session& session,
                const fs::path& path) {
    if (!session.changedOnDisk(path)) {
        return true;
    }
    const std::string question =
        Sjis("ファイル ") + PathForMessage(path) +
        Sjis(
            " は、読み込みまたは保存の後にほかのプログラムによって変更されています。\n"
            "上書きすると、その変更は失われます。上書きしますか？");
    return dialogs.showMessage(parent, question, ApplicationTitle(), MessageIcon::Question,
                               MessageButtons::YesNo) == Answer::Yes;
}

}  // namespace

FileDialogRequest TForm1::tableFileRequest() const {
    FileDialogRequest request;
    request.filter = TableFileFilter();
    request.defaultSuffix = "csv";
    request.folder = session_.LastFolder();
    return request;
}

bool TForm1::maybeSave(bool withCancel) {
    static const std::string kQuestion = Sjis("変更したデータを保存しますか？");
    if (!session_.Modified()) {
        return true;
    }
    return MaybeSave(dialogs_, this, kQuestion, withCancel, [this] { return saveTableAs(); });
}

// A file that cannot be read leaves the working table, the buttons and the caption as they were.
void TForm1::loadTableFile(const fs::path& path) {
    session_.loadTableFile(path);
    showSession();
}

void TForm1::Read1Click() {
    if (!maybeSave(false)) {
        return;
    }
    std::optional<fs::path> chosen = dialogs_.chooseFileToOpen(this, tableFileRequest());
    if (!chosen) {
        return;
    }
    loadTableFile(*chosen);
}

void TForm1::Save1Click() {
    static const std::string question = Sjis("標準設定としてLumivo.csvに保存しますか？");
    static const std::string caption = Sjis("確認");
    if (dialogs_.showMessage(this, question, caption, MessageIcon::Question,
                             MessageButtons::YesNo) != Answer::Yes ||
        !MayReplace(dialogs_, this, session_, session_.DefaultTablePath())) {
        return;
    }
    session_.saveAsDefault();
}

void TForm1::SaveAs1Click() {
    saveTableAs();
}

bool TForm1::saveTableAs() {
    std::optional<fs::path> chosen = dialogs_.chooseFileToSave(this, tableFileRequest());
    if (!chosen || !MayReplace(dialogs_, this, session_, *chosen)) {
        return false;
    }
    session_.saveTableAs(*chosen);
    showSession();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run asked to end right after start-up closes without questions or settings.
    if (session_.endsAfterStart()) {
        event->accept();
        return;
    }
    bool canClose = false;
    runCommand([&] { canClose = maybeSave(true); });
    if (canClose) {
        // A settings file that cannot be written is reported; the window closes all the same.
        runCommand([&] { WriteSettings(*this, session_.files()); });
    }
    event->setAccepted(canClose);
}

}  // namespace lumivo
