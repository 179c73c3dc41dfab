#pragma once

#include <QDialog>
#include <string>

#include "table/person_table.h"

class QFrame;
class QPushButton;

namespace lumivo {

class PersonGrid;
class PersonGridModel;
class UserDialogs;

// The birthday settings dialog: edits a copy of the person table in a grid. Every edit by the
// user is told by tableEdited(), whether the dialog is confirmed later or not.
class TForm2 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm2(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The dialog's own table (what the grid shows).
    const PersonTable& table() const;
    // Overwrites all six rows; the grid keeps its options (editing stays on once switched on).
    void setTable(const PersonTable& table);

    // What "データ初期化(&I)" copies in; the built-in samples until set.
    void setSamples(const PersonTable& samples);

    // Places the dialog's frame centred over the given window, as far as the screen allows.
    void centreOver(const QWidget* window);

    bool editingEnabled() const;

  signals:
    void tableEdited();

  public slots:
    void ButtonInitializeClick();
    void ButtonStateClick();
    void ButtonOkClick();
    void StringGrid1Click();
    void StringGrid1SetEditText();

  private:
    void buildGrid();
    void buildBottomPanel();
    void markModified();
    void reportBadBirthday(int row);

    UserDialogs& dialogs_;
    PersonGridModel* model_;
    PersonTable samples_;

    // Controls (objectName = the member name).
    PersonGrid* StringGrid1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* ButtonInitialize = nullptr;
    QPushButton* ButtonState = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

// "<name>の\"<birthday>\"は正しい日付ではありません。" (code page 932).
std::string BadBirthdayMessage(const std::string& name, const std::string& birthday);

}  // namespace lumivo
