// The window's side of the program's life: later starts handing a file over, the end of a
// session from outside keeping the unsaved work, and the recovery offered at the next start.

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <optional>
#include <string>

#include "lifecycle/qt/hand_over_server.h"
#include "lifecycle/qt/session_end_guard.h"
#include "lifecycle/recovery_offer.h"
#include "lifecycle/terminal_report.h"
#include "platform/desktop/bring_to_front.h"
#include "platform/qt/error_reporting.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/already_running.h"
#include "ui/main/main_window.h"
#include "ui/main/settings_file.h"

namespace lumivo {
namespace {

OfferAnswer AsOfferAnswer(Answer answer) {
    switch (answer) {
        case Answer::Yes:
            return OfferAnswer::Yes;
        case Answer::No:
            return OfferAnswer::No;
        case Answer::Ok:
        case Answer::Cancel:
            break;
    }
    return OfferAnswer::Unanswered;
}

}  // namespace

void TForm1::answerLaterStarts(const SingleInstance& instance) {
    auto* server = new HandOverServer(instance, this);
    connect(server, &HandOverServer::fileHandedOver, this,
            [this](const QByteArray& path, const QByteArray& token) {
                openHandedOverFile(path.toStdString(), token.toStdString());
            });
    connect(server, &HandOverServer::activationRequested, this,
            [this](const QByteArray& token) { sayAlreadyRunning(token.toStdString()); });
}

void TForm1::openHandedOverFile(const std::filesystem::path& path,
                                const std::string& activationToken) {
    BringToFront(this, activationToken);
    // The request arrives inside a socket notice; the file is taken from the event loop.
    takeDroppedFileLater(path);
}

void TForm1::sayAlreadyRunning(const std::string& activationToken) {
    BringToFront(this, activationToken);
    if (sayingAlreadyRunning_) {
        return;  // the message is up: brought to the front with the window
    }
    sayingAlreadyRunning_ = true;
    // From the event loop: the request arrives inside a socket notice, and the later start
    // waits for its answer, not for the message to be closed.
    QTimer::singleShot(0, this, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        SayAlreadyRunning(dialogs_, modal != nullptr ? modal : this, session_.files().program);
        sayingAlreadyRunning_ = false;
    });
}

void TForm1::guardUnsavedWork() {
    new SessionEndGuard(*this, *this);
    // Offered from the event loop, where a termination signal during the question ends the
    // program.
    QTimer::singleShot(0, this, [this] { offerRecovery(); });
}

RecoveryStore TForm1::recoveryStore() const {
    return RecoveryStore(StateFolderFromEnvironment(), session_.files().program, recoveryRun_);
}

void TForm1::offerRecovery() {
    RecoveryOffer offer;
    offer.ask = [this](const std::string& question) {
        return AsOfferAnswer(dialogs_.showMessage(this, question, ApplicationTitle(),
                                                  MessageIcon::Question, MessageButtons::YesNo));
    };
    // Taken as an edit: unsaved, the title alone in the caption, no file written.
    offer.takeTable = [this](const std::string& bytes) {
        runCommand([&] { session_.takeRecoveredTable(bytes); });
    };
    offer.takeAnniversaryText = [this](const std::string& bytes) {
        session_.takeRecoveredAnniversaryText(bytes);
        showAnniversaryWindow();
    };
    OfferRecoveries(recoveryStore(), offer);
}

UnsavedWork TForm1::unsavedWork() const {
    return {session_.unsavedTableBytes(), session_.anniversaries().unsavedBytes()};
}

bool TForm1::hasUnsavedWork() const {
    const UnsavedWork work = unsavedWork();
    return work.table || work.anniversaryText;
}

void TForm1::keepUnsavedWork() {
    recoveryStore().keep(unsavedWork());
}

bool TForm1::commitSessionData(bool mayAsk) {
    if (mayAsk) {
        // The anniversary window first: it is the one in front.
        if (Form4 != nullptr && unsavedWork().anniversaryText && !Form4->close()) {
            return false;
        }
        // The main window's close question without the close: the session ends it later.
        QCloseEvent close;
        QCoreApplication::sendEvent(this, &close);
        return close.isAccepted();
    }
    // The session should not end over work that could not be kept.
    if (!RunTellingTerminal([this] { keepUnsavedWork(); })) {
        return false;
    }
    RunTellingTerminal([this] { WriteSettings(*this, session_.files()); });
    return true;
}

bool TForm1::endWithoutQuestions(bool keepUnsaved) {
    if (keepUnsaved && !RunReportingErrors(dialogs_, this, [this] { keepUnsavedWork(); })) {
        close();
        return false;
    }
    RunTellingTerminal([this] { WriteSettings(*this, session_.files()); });
    QCoreApplication::exit(0);
    return true;
}

}  // namespace lumivo
