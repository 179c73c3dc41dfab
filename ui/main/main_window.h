#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_locations.h"
#include "platform/qt/user_dialogs.h"
#include "table/main_window_state.h"

class QAction;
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

namespace testing {
struct MainWindowStateAccess;
}

class TForm2;
class TForm3;
class TForm4;
class TAboutBox;
class RadioGroup;
class NumberField;
class UpDown;

// The main window: the person buttons, the person display with its day-number spinner, the
// menus. Geometry: the window's client area is 392 pixels wide at design size (a 400-pixel
// window less its frame); Panel1 fills it inside a 7-pixel border and is 378 x 340 at design size.
class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    // Builds every control and runs FormCreate. An error in FormCreate is reported through the
    // application-wide error handler and ends FormCreate there, as a start-up error does.
    // The files are where LocateFiles puts them for programPath. arguments: the command line
    // after the program name, as the bytes the system passed.
    TForm1(UserDialogs& dialogs, std::filesystem::path programPath,
           std::vector<std::string> arguments, QWidget* parent = nullptr);
    TForm1(UserDialogs& dialogs, FileLocations locations, std::vector<std::string> arguments,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // app/main.cpp hands over the four dialogs after creating them in this order.
    void attachDialogs(TForm2* form2, TForm3* form3, TForm4* form4, TAboutBox* aboutBox);

    // The application-wide error handler: runs body; an AppError (or any other exception) ends
    // it and is shown with the title caption, an error icon, OK and the "." rule.
    void runCommand(const std::function<void()>& body);

    // Creation handler and layout.
    void FormCreate();
    // Throws the parser's EConvertError after laying out the failing person's button.
    void RebuildPersons();
    void FormResize();

    // Person display and day-number spinner. These may throw; the wiring runs them through
    // runCommand.
    void Button1Click(QObject* sender);  // sender: one of the person buttons (its "tag": 1..5)
    void ShowPerson(int row);
    void RadioGroup1Click();
    void UpDown1Click();
    void Edit1KeyPress(char& key);  // key 13 (Enter) is handled and set to 0 (swallowed)
    void ShowDayNumberDate();
    // SpeedButton2 caption := the reference-date line of CurrentDate.
    void ShowReferenceDate();

    // Commands of the menus and buttons. Bodies may throw; the menu actions and buttons run
    // them through runCommand. Each is defined in the main_window_*.cpp named after its menu
    // or dialog (files, shortcuts, help, date_warp, birthday_settings, anniversaries); the
    // person display in main_window_person_display.cpp; EndButtonClick in main_window.cpp.
    void Read1Click();
    void Save1Click();
    void SaveAs1Click();
    void DesktopClick();
    void StartupClick();
    void Menu1Click();
    void NotifyClick();  // the log-in notification entry
    void ProgramHelp1Click();
    void About1Click();
    void Warp1Click();
    void Setting1Click();
    void Event1Click();
    void EndButtonClick();

    // A table file that a later start of the program named: the window comes to the front and
    // then, from the event loop, takes the file as a drop of it (save question, load, caption).
    void openHandedOverFile(const std::filesystem::path& path);

    // FormCreate step 5: fills the working table from the command-line file, the default table
    // file or the samples (MainWindowState::startupLoad) and shows the caption.
    void StartupLoad();

    // The tables, the reference date, the person shown and the file in use.
    const MainWindowState& state() const { return state_; }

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
    // Dropped table files and the close query (main_window_files.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Tests arrange the state as earlier commands would have left it.
    friend struct testing::MainWindowStateAccess;

    void buildControls();
    void buildMenus();
    void connectCommands();
    void layoutPanel1();
    void layoutPersonButtons(bool validate);
    void resetDisplay();
    void setFieldColour(bool windowColour);  // false: the button-face colour
    void setSpeedButton1Caption(const QString& caption);
    void setSpeedButton3Caption(const QString& caption);
    void SpeedButton1MouseMove();
    void Panel1MouseMove();
    // The caption the state names: "<file name> - <title>", or the title alone.
    void showCaption();
    // Asks to save unsaved edits; a failed save ends the command, a cancelled one does not.
    void saveQuestion();
    void loadTableFile(const std::filesystem::path& path);
    void takeHandedOverFile(const std::filesystem::path& path);  // main_window_hand_over.cpp
    FileDialogRequest tableFileRequest() const;

    MainWindowState state_;
    FileLocations locations_;             // settings, default table, help page, first dialog folder
    std::vector<std::string> arguments_;  // command-line arguments after the program name
    UserDialogs& dialogs_;

    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TAboutBox* AboutBox = nullptr;

    // Person-button layout.
    std::int32_t ButtonWidth = 0;
    std::int32_t ButtonX = 0;

    // Controls (objectName = the member name).
    QFrame* Panel1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    std::array<QPushButton*, 6> PersonButtons{};  // [1]..[5]
    QPushButton* SpeedButton3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Panel2 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    NumberField* Edit1 = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* SpeedButton1 = nullptr;

    // Main menu MainMenu1 (menuBar()) and context menu PopupMenu1.
    QMenu* File1 = nullptr;
    QAction* Read1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QMenu* Shortcut1 = nullptr;
    QAction* Desktop1 = nullptr;
    QAction* Startup1 = nullptr;
    QAction* Menu1 = nullptr;
    QAction* Notify1 = nullptr;
    QAction* End1 = nullptr;
    QMenu* Option1 = nullptr;
    QAction* Warp1 = nullptr;
    QAction* Setting1 = nullptr;
    QAction* Event1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* ProgramHelp1 = nullptr;
    QAction* About1 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QMenu* PopFile1 = nullptr;
    QAction* PopRead1 = nullptr;
    QAction* PopSave1 = nullptr;
    QAction* PopSaveAs1 = nullptr;
    QMenu* PopShortcut1 = nullptr;
    QAction* PopDesktop1 = nullptr;
    QAction* PopStartup1 = nullptr;
    QAction* PopMenu1 = nullptr;
    QAction* PopNotify1 = nullptr;
    QAction* PopEnd1 = nullptr;
    QMenu* PopOption1 = nullptr;
    QAction* PopWarp1 = nullptr;
    QAction* PopSetting1 = nullptr;
    QAction* PopEvent1 = nullptr;
    QMenu* PopHelp1 = nullptr;
    QAction* PopProgramHelp1 = nullptr;
    QAction* PopAbout1 = nullptr;
    QAction* PopEnd2 = nullptr;

    int laidOutWidth_ = kPanel1Width;  // Panel1's width at the last person-button layout
    bool fieldInWindowColour_ = false;
};

}  // namespace lumivo
