#pragma once

#include <QDialog>

#include "calendar/day_serial.h"

class QDateEdit;
class QFrame;
class QGroupBox;
class QPushButton;

namespace lumivo {

class UserDialogs;

// The date warp dialog: picks the reference date, with presets counted from the real today.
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

    QGroupBox* GroupBox1;
    QDateEdit* DateTimePicker1;
    QPushButton* ButtonNext;
    QPushButton* Button1Year;
    QPushButton* Button10Year;
    QPushButton* ButtonToday;
    QFrame* Panel1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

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
    template <typename DateOfPreset>
    void applyPreset(QPushButton* pressed, DateOfPreset dateOfPreset);
    void enablePresetsExcept(const QPushButton* pressed);

    UserDialogs& dialogs_;
};

// Today's date moved by whole years; 29 February in a common year becomes 1 March.
DaySerial SameDayYearsLater(DaySerial today, int years);

// 1 January of the year after today's.
DaySerial NextNewYear(DaySerial today);

}  // namespace lumivo
