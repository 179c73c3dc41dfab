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

#include "platform/desktop/termination_signals.h"
#include "platform/files/recovery_store.h"
#include "platform/program/app_error.h"
#include "platform/qt/error_reporting.h"
#include "platform/text/cp932.h"
#include "table/table_file.h"
#include "table/table_line.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/main_window.h"
#include "ui/main/settings_file.h"

namespace lumivo {
namespace {

RecoveryStore Store() {
    return RecoveryStore(RecoveryFolderFromEnvironment());
}

// A table kept as table file bytes, read as the file would be.
PersonTable TableFromBytes(std::string_view bytes) {
    PersonTable table;
    const std::vector<std::string_view> lines = SplitTableLines(bytes, PersonTable::kRows);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        LineToRow(table, static_cast<int>(row), lines[row]);
    }
    return table;
}

// "前回の終了時（2004/10/18 21:05）の保存されていない<what>があります。\n復元しますか？"
std::string OfferText(std::string_view what, std::time_t savedAt) {
    return Sjis("前回の終了時（") + LocalMinuteText(savedAt) + Sjis("）の保存されていない") +
           Sjis(what) + Sjis("があります。\n復元しますか？");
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
    explicit SessionEndGuard(TForm1& form) : QObject(&form), form_(form) {
        auto* watcher = new TerminationSignals(this);
        connect(watcher, &TerminationSignals::received, this, [this] { onTerminationSignal(); });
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
    void onTerminationSignal() {
        if (handling_) {
            return;  // a second signal while the first one's questions are open
        }
        handling_ = true;
        form_.endWithoutQuestions(true);
        handling_ = false;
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
    bool handling_ = false;
    bool committed_ = false;
    bool keepOnQuit_ = true;
    bool filtering_ = false;
};

}  // namespace

void TForm1::offerRecovery() {
    const RecoveryStore store = Store();
    if (std::optional<Recovery> table = store.read(RecoveryItem::Table)) {
        const Answer answer =
            dialogs_.showMessage(this, OfferText("データ", table->savedAt), ApplicationTitle(),
                                 MessageIcon::Question, MessageButtons::YesNo);
        if (answer == Answer::Yes) {
            // Taken as an edit: unsaved, the title alone in the caption, no file written.
            runCommand([&] {
                session_.noteTableEdited();
                session_.takeEditedTable(TableFromBytes(table->bytes));
            });
        }
        // A question left unanswered (the program was ended meanwhile) keeps the file.
        if (answer == Answer::Yes || answer == Answer::No) {
            store.remove(RecoveryItem::Table);
        }
    }
    if (std::optional<Recovery> text = store.read(RecoveryItem::AnniversaryText)) {
        const Answer answer =
            dialogs_.showMessage(this, OfferText("イベント表", text->savedAt), ApplicationTitle(),
                                 MessageIcon::Question, MessageButtons::YesNo);
        if (answer == Answer::Yes || answer == Answer::No) {
            store.remove(RecoveryItem::AnniversaryText);
        }
        if (answer == Answer::Yes) {
            TForm4& window = form4();
            window.setFiles(session_.files().program, session_.CurrentFile());
            window.takeRecoveredText(text->bytes);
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

void TForm1::keepUnsavedWork() {
    const RecoveryStore store = Store();
    if (session_.Modified()) {
        store.save(RecoveryItem::Table, TableFileBytes(session_.StringGrid1()));
    }
    if (Form4 == nullptr) {
        return;
    }
    if (std::optional<std::string> text = Form4->unsavedText()) {
        store.save(RecoveryItem::AnniversaryText, *text);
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

void TForm1::endWithoutQuestions(bool keepUnsaved) {
    if (keepUnsaved && !RunReportingErrors(dialogs_, this, [this] { keepUnsavedWork(); })) {
        close();
        return;
    }
    WriteSettingsTelling(*this, session_.files());
    QCoreApplication::exit(0);
}

}  // namespace lumivo
