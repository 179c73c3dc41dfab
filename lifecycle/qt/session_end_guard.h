#pragma once

#include <QObject>

class QEvent;
class QSessionManager;
class QWidget;

namespace lumivo {

class TerminationSignals;

// The window whose unsaved work the guard keeps.
class GuardedWindow {
  public:
    // Whether the table or the anniversary text holds edits not saved.
    virtual bool hasUnsavedWork() const = 0;
    // The session manager's request to save. With mayAsk, the close questions of the windows
    // with unsaved edits, without the close; otherwise the unsaved work is kept for the next
    // start. False when the session's end should be cancelled: the user cancelled, or a save
    // failed.
    virtual bool commitSessionData(bool mayAsk) = 0;
    // Ends the program without questions, keeping the unsaved work first when keepUnsaved is
    // set. False when the work could not be kept and the program goes on.
    virtual bool endWithoutQuestions(bool keepUnsaved) = 0;

  protected:
    ~GuardedWindow() = default;
};

// Watches the ends of a session that the window does not see as a close. A termination signal
// (SIGTERM, SIGHUP, SIGINT) ends the program through endWithoutQuestions; later signals wait
// for the first one's end, unless the work could not be kept, when the next signal asks again.
// The session manager's request to save is answered by commitSessionData, and its order to end
// that follows (a quit of the application, which would close the windows through their
// questions once more) ends the program at once instead, while the window still shows.
class SessionEndGuard : public QObject {
  public:
    // Guards guarded, whose window is window; a child of window.
    SessionEndGuard(QWidget& window, GuardedWindow& guarded);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onTerminationSignal();
    void onCommitData(QSessionManager& manager);

    QWidget& window_;
    GuardedWindow& guarded_;
    TerminationSignals* watcher_;
    bool ending_ = false;     // a termination signal's end is under way
    bool committed_ = false;  // the session manager's request to save was answered yes
    bool keepOnQuit_ = true;  // the end that follows it keeps the unsaved work
    bool filtering_ = false;  // the application's quit is watched
};

}  // namespace lumivo
