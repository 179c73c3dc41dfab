#pragma once

#include <QDialog>
#include <string>

#include "calendar/date_warp.h"
#include "calendar/day_serial.h"

class QDateEdit;
class QFrame;
class QGroupBox;
class QPushButton;

namespace lumivo {

class UserDialogs;

// The date warp dialog: picks the reference date, with presets counted from the real today.
// The picker's locale is the one in force when the dialog is created.
class TForm3 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm3(UserDialogs& dialogs, QWidget* parent = nullptr);

    // Readies the dialog for an opening: the picker shows currentDate, the presets are enabled,
    // "今日に戻す(&R)" only when currentDate is not today.
    void prepare(DaySerial currentDate);

    // The picker's day (whole day, no time).
    DaySerial pickedDate() const;
    // Sets the picker as the program does, without counting as a change by the user.
    void setPickerDate(DaySerial date);

    // Today changed while the dialog is open: the preset that set the picker (the disabled one;
    // "今日に戻す(&R)" when the dialog opened on today) sets it again from the new today. A
    // date the user picked stays.
    void followToday();

  public slots:
    void DateTimePicker1Change();
    void ButtonNextClick();
    void Button1YearClick();
    void Button10YearClick();
    void ButtonTodayClick();

  private:
    void buildPresets();
    void buildButtonPanel();
    // Sets the picker to the preset's date, then: the pressed preset disabled, the others
    // enabled, the focus on "設定する(&O)".
    void applyPreset(QPushButton* pressed, WarpPreset preset);
    void enablePresetsExcept(const QPushButton* pressed);

    UserDialogs& dialogs_;
    std::string dateLocale_;  // empty: the C locale

    // Controls (objectName = the member name).
    QGroupBox* GroupBox1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* Button1Year = nullptr;
    QPushButton* Button10Year = nullptr;
    QPushButton* ButtonToday = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

}  // namespace lumivo
