#include "ui/dialogs/anniversary_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <string>

#include "calendar/date_format.h"
#include "calendar/icalendar.h"
#include "platform/desktop/window_functions.h"
#include "platform/files/atomic_save.h"
#include "platform/qt/design_font.h"
#include "platform/qt/error_reporting.h"
#include "platform/qt/paste_guarded_text_edit.h"
#include "platform/qt/save_question.h"
#include "platform/qt/text_bridge.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/window_placement.h"
#include "platform/text/cp932.h"
#include "platform/time/utc_clock.h"
#include "ui/dialogs/anniversary_window_text.h"

namespace lumivo {
namespace {

const QSize kDesignSize(360, 442);

QString Ui(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), utf8.size());
}

QAction* AddEntry(QMenu* menu, const char* objectName, std::string_view text) {
    QAction* action = menu->addAction(Ui(text));
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

}  // namespace

TForm4::TForm4(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form4"));
    OfferOnlyWhatTheFlagsSay(*this);
    resize(kDesignSize);
    Memo1 = new PasteGuardedTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(DesignFont(15));
    Memo1->setAccessibleName(QStringLiteral("記念日の一覧"));
    Memo1->setAccessibleDescription(
        QStringLiteral("これから１年間の記念日。編集してコピーや保存ができます"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(false);

    buildMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Memo1);
}

void TForm4::buildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    File1 = MainMenu1->addMenu(Ui("ファイル(&F)"));
    File1->setObjectName(QStringLiteral("File1"));
    SaveAs1 = AddEntry(File1, "SaveAs1", "名前を付けて保存(&S)");
    SaveICalendar1 = AddEntry(File1, "SaveICalendar1", "iCalendar 形式で保存(&I)...");
    Close1 = AddEntry(File1, "Close1", "閉じる(&C)");

    Edit1 = MainMenu1->addMenu(Ui("編集(&E)"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Copy1 = AddEntry(Edit1, "Copy1", "コピー(&C)");
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    SelectAll1 = AddEntry(Edit1, "SelectAll1", "すべて選択(&S)");

    connect(SaveAs1, &QAction::triggered, this, [this] { runCommand([this] { SaveAs1Click(); }); });
    connect(SaveICalendar1, &QAction::triggered, this,
            [this] { runCommand([this] { SaveICalendar1Click(); }); });
    connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });
    connect(Copy1, &QAction::triggered, this, [this] { Copy1Click(); });
    connect(SelectAll1, &QAction::triggered, this, [this] { SelectAll1Click(); });
}

void TForm4::setFiles(std::filesystem::path programPath, std::filesystem::path tableFile) {
    programPath_ = std::move(programPath);
    tableFile_ = std::move(tableFile);
}

void TForm4::setStartFolder(std::filesystem::path folder, bool followChoice) {
    startFolder_ = std::move(folder);
    followChoice_ = followChoice;
}

void TForm4::fillAnniversaries(const std::vector<AnniversaryPerson>& persons,
                               DaySerial currentDate) {
    static const std::string kCaptionHead = Sjis("イベント表示 - ");
    static const std::string kCaptionTail = Sjis("から１年間");
    setWindowTitle(
        ToQString(kCaptionHead + FormatDate(AnniversaryDatePattern(), currentDate) + kCaptionTail));
    Memo1->clear();
    anniversaries_.clear();  // a rejected birthday leaves nothing to export either
    showsList_ = false;
    anniversaries_ = Anniversaries(persons, currentDate);
    persons_ = persons;

    // As lines added to a memo: every line, the last one too, ends with a line break.
    const QString text = AnniversaryListText(anniversaries_, persons_);
    showsList_ = true;
    Memo1->setPlainText(text);
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->document()->setModified(false);
}

void TForm4::followReferenceDate(DaySerial currentDate) {
    if (isVisible() && !persons_.empty() && !Memo1->document()->isModified()) {
        fillAnniversaries(persons_, currentDate);
    }
}

bool TForm4::SaveAs1Click() {
    static const std::string kFilter =
        Sjis("テキストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*");
    if (!acceptsLostCharacters()) {
        return false;
    }
    return saveAsked(kFilter, "txt", [this] { return textAsSaved(); });
}

bool TForm4::acceptsLostCharacters() {
    const std::vector<LostCharacter> lost = CharactersWithoutCp932Form(Memo1->toPlainText());
    if (lost.empty()) {
        return true;
    }
    return dialogs_.showMessage(this, LostCharactersQuestion(lost), ApplicationTitle(),
                                MessageIcon::Warning, MessageButtons::YesNo) == Answer::Yes;
}

void TForm4::SaveICalendar1Click() {
    static const std::string kNoList = Sjis(
        "復元したイベント表は iCalendar 形式で保存できません。\n"
        "名前を付けて保存するか、イベント作成で一覧を作り直してください。");
    if (!showsList_) {
        dialogs_.showMessage(this, kNoList, ApplicationTitle(), MessageIcon::Information,
                             MessageButtons::Ok);
        return;
    }
    saveAsked("iCalendar (*.ics)|*.ics", "ics",
              [this] { return ICalendarText(anniversaries_, persons_, UtcNow()); });
}

bool TForm4::saveAsked(const std::string& filter, const std::string& suffix,
                       const std::function<std::string()>& content) {
    static const std::string kTitle = Sjis("名前をつけて保存");
    static const std::string kSaved = Sjis(" に保存しました。");

    FileDialogRequest request;
    request.title = kTitle;
    request.filter = filter;
    request.defaultSuffix = suffix;
    request.folder = startFolder_.empty() ? programPath_.parent_path() : startFolder_;
    // The computer's date, not the reference date, names the file.
    request.proposedName =
        FormatDate(FileNameDatePattern(), Today()) + Utf8ToCp932(tableFile_.stem().string());

    std::optional<std::filesystem::path> chosen = dialogs_.chooseFileToSave(this, request);
    if (!chosen) {
        return false;
    }
    SaveFileOrThrow(*chosen, content());
    if (followChoice_) {
        startFolder_ = chosen->parent_path();
    }
    dialogs_.plainMessage(this, PathForMessage(*chosen) + kSaved);
    return true;
}

void TForm4::Close1Click() {
    close();
}

void TForm4::Copy1Click() {
    Memo1->copy();
}

void TForm4::SelectAll1Click() {
    Memo1->selectAll();
}

void TForm4::closeEvent(QCloseEvent* event) {
    if (Memo1->document()->isModified()) {
        static const std::string kQuestion =
            Sjis("イベント表が編集されています。名前を付けて保存しますか？");
        Memo1->document()->setModified(false);
        // A save that failed, was cancelled in its dialog or stopped over characters it would
        // lose keeps the window open and the text marked as edited: the edits stay, and the next
        // close asks again.
        bool mayClose = false;
        const bool ran = RunReportingErrors(dialogs_, this, [&] {
            mayClose =
                MaybeSave(dialogs_, this, kQuestion, false, [this] { return SaveAs1Click(); });
        });
        if (!ran || !mayClose) {
            Memo1->document()->setModified(true);
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    // Escape closes through the close question instead of hiding the window past it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QWidget* owner = OutermostWindow(parentWidget());
    if (!sizedAsDesigned_) {
        // The design size is the outer size, frame included.
        sizedAsDesigned_ = true;
        resize(kDesignSize.shrunkBy(FrameMarginsOf(*this, owner)));
    }
    CentreOnScreen(*this, owner);
}

void TForm4::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {  // hidden by the program (closed), not by the window system
        returnFocusToOwner();
    }
}

// However the window closes (its menu, Escape, the close box, the window manager's Alt+F4, after
// a question or not), the window that opened it gets the keyboard back. Left to the window
// manager, a close that went through a message box could leave no window active.
void TForm4::returnFocusToOwner() {
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr || !owner->isVisible() || owner->isMinimized()) {
        return;
    }
    owner->activateWindow();
}

void TForm4::runCommand(const std::function<void()>& body) {
    RunReportingErrors(dialogs_, this, body);
}

}  // namespace lumivo
