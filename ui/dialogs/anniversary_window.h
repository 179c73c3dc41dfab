#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/day_serial.h"

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace lumivo {

class UserDialogs;

// The anniversary window: the coming year's anniversaries as editable text that the user can
// copy or save as a text file. Created when first opened and shown modally by the main window.
class TForm4 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm4(UserDialogs& dialogs, QWidget* parent = nullptr);

    // What the save dialog starts from: the program's folder, and the current table file whose
    // name (without extension) follows the date in the proposed file name.
    void setFiles(std::filesystem::path programPath, std::filesystem::path tableFile);

    // Where the save dialog starts instead of the program's folder; with followChoice, later
    // saves start in the folder of the file saved last.
    void setStartFolder(std::filesystem::path folder, bool followChoice);

    // Sets the caption for currentDate, empties the text, adds the anniversary lines and clears
    // the modified flag. A rejected birthday throws its EConvertError; the caption is then set
    // and the text empty.
    void fillAnniversaries(const std::vector<AnniversaryPerson>& persons, DaySerial currentDate);
    // The reference date moved to a new day while the window shows: a list it filled, not
    // edited since, is filled again for that date. Edits and a recovered text stay.
    void followReferenceDate(DaySerial currentDate);

    // Asks for a file and writes the whole text to it as code page 932 with CR LF line ends.
    // Characters without a code page 932 form are named first and the user may stop there.
    // Returns whether the text was saved: not when the user stopped or cancelled the dialog.
    // Throws EFileError when the file cannot be written (no confirmation then).
    bool SaveAs1Click();
    // Asks for a file and writes the anniversaries as listed (not the edited text) as an
    // iCalendar file. A text that was not made from a list here (one recovered from an earlier
    // session) has no anniversaries to write: the user is told and nothing is written.
    // Throws EFileError when the file cannot be written.
    void SaveICalendar1Click();
    void Close1Click();
    void Copy1Click();
    void SelectAll1Click();

    // Unsaved text at the end of a session (anniversary_window_recovery.cpp).
    // The whole text as its save writes it: code page 932, CR LF line ends.
    std::string textAsSaved() const;
    // That text while the window shows an edit not saved yet; nothing otherwise.
    std::optional<std::string> unsavedText() const;
    // Takes text kept from an earlier session (bytes as textAsSaved gives them) as an edit not
    // saved yet, so that closing the window asks to save it. The caller shows the window.
    void takeRecoveredText(const std::string& bytes);

  protected:
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildMenu();
    void runCommand(const std::function<void()>& body);
    // Asks for a file of the filter's kind in the dialogs' folder, proposing today's date and the
    // table's name, writes content() there and confirms; with followChoice the next save starts
    // in that file's folder. Throws EFileError when the file cannot be written.
    // Returns false when the dialog was cancelled.
    bool saveAsked(const std::string& filter, const std::string& suffix,
                   const std::function<std::string()>& content);
    // Names the characters of the text that a save would write as "?" and asks whether to save
    // all the same; true when there are none or the user says yes.
    bool acceptsLostCharacters();
    // Gives the keyboard back to the window that opened this one once it is hidden.
    void returnFocusToOwner();

    UserDialogs& dialogs_;
    std::filesystem::path programPath_;
    std::filesystem::path startFolder_;
    bool followChoice_ = false;
    std::filesystem::path tableFile_;
    std::vector<AnniversaryPerson> persons_;
    std::vector<Anniversary> anniversaries_;  // as last filled in, for the iCalendar file
    bool showsList_ = false;        // the text was made from anniversaries_ (not recovered)
    bool sizedAsDesigned_ = false;  // the outer design size is applied at the first showing

    // Controls (objectName = the member name).
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* SaveICalendar1 = nullptr;
    QAction* Close1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace lumivo
