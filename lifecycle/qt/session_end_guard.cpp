#include "lifecycle/qt/session_end_guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#include "lifecycle/qt/termination_signals.h"

namespace lumivo {

SessionEndGuard::SessionEndGuard(QWidget& window, GuardedWindow& guarded)
    : QObject(&window), window_(window), guarded_(guarded), watcher_(new TerminationSignals(this)) {
    connect(watcher_, &TerminationSignals::received, this, [this] { onTerminationSignal(); });
    // Direct: the manager is valid only while the request is being answered.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) { onCommitData(manager); }, Qt::DirectConnection);
}

bool SessionEndGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::Quit && committed_ && window_.isVisible()) {
        guarded_.endWithoutQuestions(keepOnQuit_);
        return true;
    }
    return false;
}

// The watcher ends the program at once on a later signal only when the work is kept (or the
// end takes too long).
void SessionEndGuard::onTerminationSignal() {
    if (ending_) {
        return;
    }
    ending_ = true;
    if (guarded_.endWithoutQuestions(true)) {
        watcher_->workKept();
        return;
    }
    // The work could not be kept and the user, asked instead, went on: the next signal asks for
    // the end again.
    ending_ = false;
    watcher_->rearm();
}

void SessionEndGuard::onCommitData(QSessionManager& manager) {
    const bool mayAsk = guarded_.hasUnsavedWork() && manager.allowsInteraction();
    committed_ = guarded_.commitSessionData(mayAsk);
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

}  // namespace lumivo
