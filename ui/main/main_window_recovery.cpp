// Unsaved work when a session ends from outside: a termination signal or the session manager's
// request to save keeps it in the recovery folder, and the next start offers it back.

#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lifecycle/qt/termination_signals.h"
#include "lifecycle/recovery_store.h"
#include "platform/program/app_error.h"
#include "platform/qt/error_reporting.h"
#include "platform/text/cp932.h"
#include "table/table_file.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/main_window.h"
#include "ui/main/settings_file.h"

namespace lumivo {
namespace {

// "前回の終了時（2004/10/18 21:05）の保存されていない<what>があります。\n復元しますか？"
std::string OfferText(std::string_view what, std::time_t savedAt) {
    return Sjis("前回の終了時（") + LocalMinuteText(savedAt) + Sjis("）の保存されていない") +
           Sjis(what) + Sjis("があります。\n復元しますか？");
}

// Asks whether to take back what a run cut short kept; Ok when the question went unanswered
// (the program was ended meanwhile).
Answer Offer(UserDialogs& dialogs, QWidget* parent, std::string_view what, const Recovery& kept) {
    return dialogs.showMessage(parent, OfferText(what, kept.savedAt), ApplicationTitle(),
                               MessageIcon::Question, MessageButtons::YesNo);
}

bool Answered(Answer answer) {
    return answer == Answer::Yes || answer == Answer::No;
}

// Where no one may be asked, an error goes to the terminal the program was started from.
void TellTerminal(const AppError& error) {
    std::fprintf(stderr, "lumivo: %s\n", Cp932ToUtf8(error.message()).c_str());
}

// The settings file as a close writes it; no question or message holds up the end.
void WriteSettingsTelling(const QWidget& window, const FileLocations& where) {
    try {
        WriteSettings(window, where);
    } catch (const AppError& error) {
        TellTerminal(error);
    }
}

// Watches the ends of a session that the window does not see as a close: termination signals,
// and the session manager's request to save followed by its order to end.
class SessionEndGuard : public QObject {
  public:
    explicit SessionEndGuard(TForm1& form)
        : QObject(&form), form_(form), watcher_(new TerminationSignals(this)) {
        connect(watcher_, &TerminationSignals::received, this, [this] { onTerminationSignal(); });
        // Direct: the manager is valid only while the request is being answered.
        connect(
            qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { onCommitData(manager); }, Qt::DirectConnection);
    }

  protected:
    // The session manager ends the program with a quit of the application, which would close
    // the windows through their questions once more; after its request to save has been
    // answered, the program ends at once instead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit && committed_ && form_.isVisible()) {
            form_.endWithoutQuestions(keepOnQuit_);
            return true;
        }
        return false;
    }

  private:
    // Later signals wait for the first one's end: the watcher ends the program at once only
    // when the work is kept (or the end takes too long).
    void onTerminationSignal() {
        if (ending_) {
            return;
        }
        ending_ = true;
        if (form_.endWithoutQuestions(true)) {
            watcher_->workKept();
            return;
        }
        // The work could not be kept and the user, asked instead, went on: the next signal asks
        // for the end again.
        ending_ = false;
        watcher_->rearm();
    }

    void onCommitData(QSessionManager& manager) {
        const bool mayAsk = form_.hasUnsavedWork() && manager.allowsInteraction();
        committed_ = form_.commitSessionData(mayAsk);
        if (!committed_) {
            manager.cancel();
            return;
        }
        // The user has answered about the unsaved work; what was not saved was declined.
        keepOnQuit_ = !mayAsk;
        if (!filtering_) {
            filtering_ = true;
            qApp->installEventFilter(this);
        }
    }

    TForm1& form_;
    TerminationSignals* watcher_;
    bool ending_ = false;
    bool committed_ = false;
    bool keepOnQuit_ = true;
    bool filtering_ = false;
};

}  // namespace

RecoveryStore TForm1::recoveryStore() const {
    return RecoveryStore(StateFolderFromEnvironment(), session_.files().program, recoveryRun_);
}

// Every run of this copy that was cut short is offered, newest first. There is one working
// table: a yes takes one and the tables of other runs wait for a later start. An answered offer
// removes its file; an unanswered one (the program is ending) keeps it and asks nothing more.
void TForm1::offerRecovery() {
    const RecoveryStore store = recoveryStore();
    for (const Recovery& table : store.find(RecoveryItem::Table)) {
        const Answer answer = Offer(dialogs_, this, "データ", table);
        if (!Answered(answer)) {
            return;
        }
        if (answer == Answer::Yes) {
            // Taken as an edit: unsaved, the title alone in the caption, no file written.
            runCommand([&] {
                session_.noteTableEdited();
                session_.takeEditedTable(TableFromFileBytes(table.bytes));
            });
        }
        RecoveryStore::discard(table);
        if (answer == Answer::Yes) {
            break;
        }
    }
    for (const Recovery& text : store.find(RecoveryItem::AnniversaryText)) {
        const Answer answer = Offer(dialogs_, this, "イベント表", text);
        if (!Answered(answer)) {
            return;
        }
        RecoveryStore::discard(text);
        if (answer == Answer::Yes) {
            TForm4& window = form4();
            window.setFiles(session_.files().program, session_.CurrentFile());
            window.takeRecoveredText(text.bytes);
            window.exec();
        }
    }
}

void TForm1::guardSessionEnd() {
    new SessionEndGuard(*this);
}

bool TForm1::hasUnsavedWork() const {
    return session_.Modified() || (Form4 != nullptr && Form4->unsavedText());
}

// What this run kept earlier (a session's end that was called off) and has saved or dropped
// since is removed: the next start offers only what is unsaved now.
void TForm1::keepUnsavedWork() {
    const RecoveryStore store = recoveryStore();
    if (session_.Modified()) {
        store.save(RecoveryItem::Table, TableFileBytes(session_.StringGrid1()));
    } else {
        store.remove(RecoveryItem::Table);
    }
    const std::optional<std::string> text = Form4 ? Form4->unsavedText() : std::nullopt;
    if (text) {
        store.save(RecoveryItem::AnniversaryText, *text);
    } else {
        store.remove(RecoveryItem::AnniversaryText);
    }
}

bool TForm1::commitSessionData(bool mayAsk) {
    if (mayAsk) {
        // The anniversary window first: it is the one in front.
        if (Form4 != nullptr && Form4->unsavedText() && !Form4->close()) {
            return false;
        }
        // The main window's close question without the close: the session ends it later.
        QCloseEvent close;
        QCoreApplication::sendEvent(this, &close);
        return close.isAccepted();
    }
    try {
        keepUnsavedWork();
    } catch (const AppError& error) {
        TellTerminal(error);
        return false;  // the session should not end over work that could not be kept
    }
    WriteSettingsTelling(*this, session_.files());
    return true;
}

bool TForm1::endWithoutQuestions(bool keepUnsaved) {
    if (keepUnsaved && !RunReportingErrors(dialogs_, this, [this] { keepUnsavedWork(); })) {
        close();
        return false;
    }
    WriteSettingsTelling(*this, session_.files());
    QCoreApplication::exit(0);
    return true;
}

}  // namespace lumivo
