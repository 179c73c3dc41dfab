#include "ui/dialogs/anniversary_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/reminder_files.h"
#include "platform/desktop/window_functions.h"
#include "platform/program/app_error.h"
#include "platform/qt/design_font.h"
#include "platform/qt/error_reporting.h"
#include "platform/qt/paste_guarded_text_edit.h"
#include "platform/qt/save_question.h"
#include "platform/qt/text_bridge.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/window_placement.h"
#include "platform/text/cp932.h"
#include "session/anniversary_document.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

const QSize kDesignSize(360, 442);

QAction* AddEntry(QMenu* menu, const char* objectName, std::string_view text) {
    QAction* action = menu->addAction(Utf8ToQString(text));
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

// The calendar's alarms follow the reminders when they are on (their time of day and days
// ahead); otherwise, or when the user's folders are unknown, 09:00 on the day.
CalendarAlarms AlarmsOfTheReminders() {
    CalendarAlarms alarms;
    try {
        const ReminderFolders folders = UserReminderFolders();
        if (const std::optional<ReminderSchedule> schedule = ReadReminderFiles(folders)) {
            alarms.minuteOfDay = schedule->hour * 60 + schedule->minute;
            alarms.daysAhead = schedule->ahead;
        }
    } catch (const AppError&) {
    }
    return alarms;
}

}  // namespace

TForm4::TForm4(UserDialogs& dialogs, AnniversaryDocument& document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      document_(document) {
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
    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { document_.edit(QStringToUtf8(Memo1->toPlainText())); });

    buildMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Memo1);
}

void TForm4::buildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    File1 = MainMenu1->addMenu(Utf8ToQString("ファイル(&F)"));
    File1->setObjectName(QStringLiteral("File1"));
    SaveAs1 = AddEntry(File1, "SaveAs1", "名前を付けて保存(&S)");
    SaveICalendar1 = AddEntry(File1, "SaveICalendar1", "iCalendar 形式で保存(&I)...");
    Close1 = AddEntry(File1, "Close1", "閉じる(&C)");

    Edit1 = MainMenu1->addMenu(Utf8ToQString("編集(&E)"));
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

void TForm4::draw() {
    setWindowTitle(ToQString(document_.caption()));
    if (drawnTextVersion_ != document_.textVersion()) {
        const QSignalBlocker quiet(Memo1);  // drawn, not typed: the document is not told
        Memo1->setPlainText(Utf8ToQString(document_.text()));
        Memo1->moveCursor(QTextCursor::Start);
        drawnTextVersion_ = document_.textVersion();
    }
}

bool TForm4::SaveAs1Click() {
    static const std::string kFilter =
        Sjis("テキストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*");
    if (!acceptsLostCharacters()) {
        return false;
    }
    return saveAsked(kFilter, "txt", [this](const fs::path& path) { document_.saveText(path); });
}

bool TForm4::acceptsLostCharacters() {
    const std::vector<LostCharacter> lost = document_.lostCharacters();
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
    if (!document_.hasList()) {
        dialogs_.showMessage(this, kNoList, ApplicationTitle(), MessageIcon::Information,
                             MessageButtons::Ok);
        return;
    }
    saveAsked("iCalendar (*.ics)|*.ics", "ics", [this](const fs::path& path) {
        document_.saveCalendar(path, AlarmsOfTheReminders());
    });
}

bool TForm4::saveAsked(const std::string& filter, const std::string& suffix,
                       const std::function<void(const fs::path&)>& save) {
    static const std::string kTitle = Sjis("名前をつけて保存");
    static const std::string kSaved = Sjis(" に保存しました。");

    FileDialogRequest request;
    request.title = kTitle;
    request.filter = filter;
    request.defaultSuffix = suffix;
    request.folder = document_.saveFolder();
    request.proposedName = document_.proposedFileName();

    const std::optional<fs::path> chosen = dialogs_.chooseFileToSave(this, request);
    if (!chosen) {
        return false;
    }
    save(*chosen);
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
    static const std::string kQuestion =
        Sjis("イベント表が編集されています。名前を付けて保存しますか？");
    if (document_.modified()) {
        // A save that failed, was cancelled in its dialog or stopped over characters it would
        // lose keeps the window open and the text edited: the edits stay, and the next close
        // asks again. Until the answer is settled, a session's end keeps the edits too.
        bool mayClose = false;
        const bool ran = RunReportingErrors(dialogs_, this, [&] {
            mayClose =
                MaybeSave(dialogs_, this, kQuestion, false, [this] { return SaveAs1Click(); });
        });
        if (!ran || !mayClose) {
            event->ignore();
            return;
        }
        document_.closeAnswered();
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
