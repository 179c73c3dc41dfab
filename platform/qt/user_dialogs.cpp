/*
 * Connects the dialog interface to Qt. Message boxes map the program's icon, button and answer
 * enums to QMessageBox values, and file dialogs turn a request into a QFileDialog whose accepted
 * file becomes a path. Texts cross into Qt through the code page 932 bridge, and one process-wide
 * SystemUserDialogs instance serves every caller of SystemDialogs.
 */
#include "platform/qt/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "platform/program/application_title.h"
#include "platform/qt/dialog_folder.h"
#include "platform/qt/text_bridge.h"
#include "platform/qt/window_placement.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    // MessageIcon::None, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

Answer FromQtButton(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        // Any other result, OK included, comes back as Answer::Ok, which MaybeSave treats like No.
        default:
            return Answer::Ok;
    }
}

// "カンマ区切り文字ファイル(*.csv)|*.csv|..." -> Qt name filters "...(*.csv)".
QString ToQtFilter(const std::string& filter) {
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read as name/pattern pairs, and an odd last part is dropped. For example,
    // "Text|*.txt;*.log|CSV(*.csv)|*.csv" gives "Text (*.txt *.log);;CSV(*.csv)". An empty filter
    // yields one part and so no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A name that already shows its patterns in brackets is kept as it is, so the patterns are
        // not listed twice.
        if (!name.contains(QLatin1Char('('))) {
            name += QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
        filters << name;
    }
    return filters.join(QStringLiteral(";;"));
}

// A message box centred on the screen of the program's main window, not over its parent.
class CentredMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // gives the box its size
        // This runs after the base class has shown the box, because centring needs the final size.
        // A box without a parent goes to the primary screen.
        CentreOnScreen(*this, OutermostWindow(parentWidget()));
    }
};

class SystemUserDialogs final : public UserDialogs {
  public:
    Answer showMessage(QWidget* parent, const std::string& text, const std::string& caption,
                       MessageIcon icon, MessageButtons buttons) override {
        CentredMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text),
                              ToQtButtons(buttons), parent);
        return FromQtButton(box.exec());
    }

    std::optional<std::filesystem::path> chooseFileToOpen(QWidget* parent,
                                                          const FileDialogRequest& req) override {
        return run(parent, req, QFileDialog::AcceptOpen);
    }

    std::optional<std::filesystem::path> chooseFileToSave(QWidget* parent,
                                                          const FileDialogRequest& req) override {
        return run(parent, req, QFileDialog::AcceptSave);
    }

  private:
    static std::optional<std::filesystem::path> run(QWidget* parent, const FileDialogRequest& req,
                                                    QFileDialog::AcceptMode mode) {
        // The folder object lives until the end because the chosen file is turned into a path
        // through it.
        const DialogFolder folder(req.folder);
        QFileDialog dialog(parent, ToQString(req.title), folder.name(), ToQtFilter(req.filter));
        dialog.setAcceptMode(mode);
        // Opening accepts only a file that exists; saving accepts any name.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setDefaultSuffix(QString::fromStdString(req.defaultSuffix));
        if (!req.proposedName.empty()) {
            dialog.selectFile(ToQString(req.proposedName));
        }
        // A rejected dialog and an empty selection both count as no choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return folder.chosenPath(dialog.selectedFiles().first());
    }
};

}  // namespace

void UserDialogs::plainMessage(QWidget* parent, const std::string& text) {
    showMessage(parent, text, ApplicationTitle(), MessageIcon::None, MessageButtons::Ok);
}

void UserDialogs::errorMessage(QWidget* parent, const std::string& text) {
    showMessage(parent, WithFullStop(text), ApplicationTitle(), MessageIcon::Error,
                MessageButtons::Ok);
}

UserDialogs& SystemDialogs() {
    // It is built on first use and shared by every caller for the rest of the process.
    static SystemUserDialogs dialogs;
    return dialogs;
}

const std::string& ApplicationTitle() {
    // The title is converted once, on the first call, and the returned reference stays valid for
    // the whole process.
    static const std::string title = Sjis(kApplicationTitle);
    return title;
}

std::string WithFullStop(std::string message) {
    // The byte is compared unsigned, so bytes at or above 0x80 count as sorting after ".". For
    // example, "Saved" (last byte 0x64) becomes "Saved.", while "Done." and "Done!" (0x2E, 0x21)
    // stay as they are, and an empty message stays empty.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) {
        message += '.';
    }
    return message;
}

}  // namespace lumivo
