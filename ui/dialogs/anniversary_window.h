#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace lumivo {

class AnniversaryDocument;
class UserDialogs;

// The anniversary window: the coming year's anniversaries as editable text that the user can
// copy or save as a text file. It draws its document (the session's anniversary list) and hands
// the user's edits and saves to it. Created when first opened and shown modally by the main
// window.
class TForm4 : public QDialog {
    Q_OBJECT

  public:
    TForm4(UserDialogs& dialogs, AnniversaryDocument& document, QWidget* parent = nullptr);

    // Shows the document as it stands: its caption, and its text when the document replaced it
    // (a list made, a text recovered) since the last drawing; the user's own edits show already.
    void draw();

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

  protected:
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildMenu();
    void runCommand(const std::function<void()>& body);
    // Asks for a file of the filter's kind where the document's saves start, proposing the
    // document's file name, has save write it and confirms. Throws EFileError when the file
    // cannot be written. Returns false when the dialog was cancelled.
    bool saveAsked(const std::string& filter, const std::string& suffix,
                   const std::function<void(const std::filesystem::path&)>& save);
    // Names the characters of the text that a save would write as "?" and asks whether to save
    // all the same; true when there are none or the user says yes.
    bool acceptsLostCharacters();
    // Gives the keyboard back to the window that opened this one once it is hidden.
    void returnFocusToOwner();

    UserDialogs& dialogs_;
    AnniversaryDocument& document_;
    std::optional<std::uint64_t> drawnTextVersion_;  // of the text Memo1 was last given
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
