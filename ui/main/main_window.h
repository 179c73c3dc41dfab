#pragma once

#include <QMainWindow>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lifecycle/qt/session_end_guard.h"
#include "lifecycle/recovery_store.h"
#include "platform/files/file_locations.h"
#include "platform/qt/user_dialogs.h"
#include "session/session.h"

class QCloseEvent;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace lumivo {

class TForm2;
class TForm3;
class TForm4;
class TAboutBox;
class RadioGroup;
class NumberField;
class UpDown;
class TodayWatch;
class SingleInstance;

// The main window: the person buttons, the person display with its day-number spinner, the
// menus. It draws what its session holds and hands the user's actions to it; the dialogs it
// opens are created when first opened. Geometry: the window's client area is 392 pixels wide at
// design size (a 400-pixel window less its frame); Panel1 fills it inside a 7-pixel border and
// is 378 x 340 at design size.
class TForm1 : public QMainWindow, private GuardedWindow {
    Q_OBJECT

  public:
    // Builds every control and runs FormCreate. An error of the start-up load is reported
    // through the application-wide error handler; the window is placed and takes drops all the
    // same. locations: where its files are (LocateFiles, decided once at start). arguments: the
    // command line after the program name, as the bytes the system passed.
    TForm1(UserDialogs& dialogs, FileLocations locations, std::vector<std::string> arguments,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The application-wide error handler: runs body, then draws the session and shows the
    // messages it left; an AppError (or any other exception) ends body and is shown last, with
    // the title caption, an error icon, OK and the "." rule.
    void runCommand(const std::function<void()>& body);

    // What the window shows and the program ends by.
    const Session& session() const { return session_; }

    // The handlers. Each forwards to the session and may throw; the wiring runs them through
    // runCommand. Each is defined in the main_window_*.cpp named after its menu or dialog
    // (files, shortcuts, help, date_warp, birthday_settings, anniversaries); the person display
    // in main_window_person_display.cpp; EndButtonClick in main_window.cpp.
    void FormResize();
    void Button1Click(QObject* sender);  // sender: one of the person buttons (its "tag": 1..5)
    void ShowPerson(int row);
    void RadioGroup1Click();
    void UpDown1Click(int direction);  // +1: the up arrow, -1: the down arrow
    void Edit1KeyPress(char& key);     // key 13 (Enter) is handled and set to 0 (swallowed)
    void Read1Click();
    void Save1Click();
    void SaveAs1Click();
    void DesktopClick();
    void StartupClick();
    void Menu1Click();
    void NotifyClick();  // the reminder dialog
    void ProgramHelp1Click();
    void About1Click();
    void Warp1Click();
    void Setting1Click();
    void Event1Click();
    void EndButtonClick();

    // The program's life around the window (main_window_lifecycle.cpp).
    // Later starts of the program hand their file or their wish for the window over to this
    // one while instance holds the lock (openHandedOverFile, or the window comes to the front).
    void answerLaterStarts(const SingleInstance& instance);
    // A table file that a later start of the program named: the window comes to the front and
    // then, from the event loop, takes the file as a drop of it (save question, load, caption).
    // activationToken: the later start's activation token (BringToFront), or empty.
    void openHandedOverFile(const std::filesystem::path& path,
                            const std::string& activationToken = {});
    // A later start without a file: the window comes to the front (with the later start's
    // activation token, or marked urgent without one), and then, from the event loop, says over
    // itself (or over its open modal dialog) that the program runs. One such message at a time:
    // a request while it shows brings it to the front again.
    void sayAlreadyRunning(const std::string& activationToken);
    // From now on a termination signal (SIGTERM, SIGHUP, SIGINT) ends the program through
    // endWithoutQuestions, and the session manager's request to save is answered by
    // commitSessionData (SessionEndGuard); then, from the event loop, offerRecovery.
    void guardUnsavedWork();
    // Offers what earlier runs of this copy of the program left unsaved in the recovery folder:
    // the table (yes: it becomes the working table, unsaved; the tables of other runs wait for
    // a later start) and the anniversary text (yes: the anniversary window shows it, unsaved).
    // An answered offer removes its file; other copies' files are never offered or touched.
    void offerRecovery();
    // Whether the table or the anniversary text holds edits not saved.
    bool hasUnsavedWork() const override;
    // Writes the unsaved table and anniversary text to this run's files in the recovery
    // folder, and removes this run's file of what is no longer unsaved. Throws EFileError.
    void keepUnsavedWork();
    // The session manager's request to save. With mayAsk, the close questions of the
    // anniversary window and the main window, which also writes the settings file; otherwise
    // keepUnsavedWork, and the settings file is written. False when the session's end should
    // be cancelled: the user cancelled, or a save failed. Errors go to the terminal.
    bool commitSessionData(bool mayAsk) override;
    // Ends the program without questions: keeps the unsaved work first when keepUnsaved is set,
    // and writes the settings file as a close does. Work that cannot be kept is not dropped:
    // the error is shown and the window closes as any close does, asking about the edits; false
    // then.
    bool endWithoutQuestions(bool keepUnsaved) override;

    // The computer's date changed (main_window_today.cpp): a reference date that was today moves
    // to the new day and the window shows it, as do an unedited anniversary list of it and the
    // date warp's chosen preset; a warped date stays.
    void followToday();

    // Design sizes.
    static constexpr int kBorderWidth = 7;
    static constexpr int kClientWidth = 392;
    static constexpr int kPanel1Width = 378;
    static constexpr int kPanel1Height = 340;
    static constexpr int kDesignLeft = 442;
    static constexpr int kDesignTop = 194;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Dropped table files (main_window_drop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The close query (main_window_files.cpp).
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void FormCreate(const std::vector<std::string>& arguments);
    // Each message the session left over what the window showed when it came, then the
    // session as it stands.
    void showSession();
    void buildControls();
    void buildPersonDisplay();
    void buildMenus();
    void connectCommands();
    void layoutPanel1();

    // Draws what the session holds, or held when it left a message (main_window_drawing.cpp).
    void draw();
    void draw(const SessionView& view);
    void drawPersonButtons(const SessionView& view);
    void drawCaption(const SessionView& view);
    void drawWarpedState(QWidget* widget, bool warped);
    void setFieldColour(bool windowColour);  // false: the button-face colour
    void SpeedButton1MouseMove();
    void Panel1MouseMove();

    // Asks "変更したデータを保存しますか？" when the table has unsaved edits and saves on Yes;
    // true when the command may go on: the table was saved or the user chose not to save.
    // Cancel, or a save-as dialog the user cancelled, stops it; a failed save throws.
    bool maybeSave(bool withCancel);
    // The save-as command's steps; false when the user cancelled the file dialog.
    bool saveTableAs();
    void loadTableFile(const std::filesystem::path& path);
    // A table file dropped or handed over, taken from the event loop once no modal dialog is
    // open, as a drop of it: save question, load, caption; another kind of file is ignored.
    // Files are taken in the order they came.
    void takeDroppedFileLater(const std::filesystem::path& path);
    void takeArrivedFilesAfter(std::chrono::milliseconds delay);
    void takeNextArrivedFile();
    void takeDroppedFile(const std::filesystem::path& path);
    FileDialogRequest tableFileRequest() const;
    // This run's recoveries, and what is unsaved now (main_window_lifecycle.cpp).
    RecoveryStore recoveryStore() const;
    UnsavedWork unsavedWork() const;

    // The dialogs, created when first opened.
    TForm2& form2();
    TForm3& form3();
    TForm4& form4();
    // The anniversary window drawn from the session's anniversary list, shown modally.
    void showAnniversaryWindow();
    TAboutBox& aboutBox();

    Session session_;
    UserDialogs& dialogs_;
    const std::string recoveryRun_ = NewRecoveryRun();

    // Controls (objectName = the member name).
    QFrame* Panel1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Panel2 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    NumberField* Edit1 = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;  // the context menu; the menu bar is MainMenu1

    // Dropped or handed-over files not yet taken, oldest first; whether the queue's timer is
    // running, and whether a file is being taken.
    std::deque<std::filesystem::path> arrivedFiles_;
    bool arrivedFilesTimed_ = false;
    bool takingArrivedFile_ = false;
    // Whether the message that the program runs is about to show or showing.
    bool sayingAlreadyRunning_ = false;

    TodayWatch* todayWatch_ = nullptr;

    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TAboutBox* AboutBox = nullptr;
};

}  // namespace lumivo
