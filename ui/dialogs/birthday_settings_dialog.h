#pragma once

#include <functional>
#include <string>

#include "table/person_table.h"
#include "ui/dialogs/built_on_demand.h"

class QFrame;
class QPushButton;

namespace lumivo {

class PersonGrid;
class PersonGridModel;
class UserDialogs;

// The birthday settings dialog: edits a copy of the person table in a grid. The controls are
// built on first use.
class TForm2 : public DialogBuiltOnDemand {
    Q_OBJECT

  public:
    explicit TForm2(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The dialog's own table (what the grid shows).
    const PersonTable& table() const;
    // Overwrites all six rows; the grid keeps its options (editing stays on once switched on).
    void setTable(const PersonTable& table);

    // Where "データ初期化(&I)" takes the samples from; the built-in samples until set.
    void setSampleSource(std::function<PersonTable()> samples);
    // Called whenever the user edits the table (the owner keeps the modified flag).
    void setModifiedHandler(std::function<void()> handler);

    // Places the dialog's frame centred over the given window, as far as the screen allows.
    void centreOver(const QWidget* window);

    bool editingEnabled() const;

    OnDemand<PersonGrid> StringGrid1{this};
    OnDemand<QFrame> Panel1{this};
    OnDemand<QPushButton> ButtonInitialize{this};
    OnDemand<QPushButton> ButtonState{this};
    OnDemand<QFrame> Bevel1{this};
    OnDemand<QPushButton> ButtonOk{this};
    OnDemand<QPushButton> BitBtn1{this};

  public slots:
    void ButtonInitializeClick();
    void ButtonStateClick();
    void ButtonOkClick();
    void StringGrid1Click();
    void StringGrid1SetEditText();

  private:
    void buildControls() override;
    void buildGrid();
    void buildBottomPanel();
    void markModified();
    void reportBadBirthday(int row);

    UserDialogs& dialogs_;
    PersonGridModel* model_;
    std::function<PersonTable()> samples_;
    std::function<void()> modifiedHandler_;
};

// "<name>の\"<birthday>\"は正しい日付ではありません。" (code page 932).
std::string BadBirthdayMessage(const std::string& name, const std::string& birthday);

}  // namespace lumivo
