/*
 * A modal dialog that picks a reference date, shown in a QDateEdit and returned as a DaySerial;
 * the two are converted through Julian day numbers. prepare readies each opening. A preset button
 * sets the picker from Today() through applyPreset and is left disabled, while a date changed by
 * the user enables all four presets again. followToday reapplies the disabled preset when today
 * changes, so the disabled button records which preset set the picker. Dates set by the program go
 * through setPickerDate, whose signal blocking keeps them from counting as the user's change.
 */
#include "ui/dialogs/date_warp_dialog.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <utility>

#include "platform/desktop/window_functions.h"
#include "platform/locale/locale_data.h"
#include "platform/program/app_error.h"
#include "platform/qt/design_font.h"
#include "platform/qt/error_reporting.h"
#include "platform/qt/user_dialogs.h"
#include "ui/dialogs/dialog_button.h"
#include "ui/dialogs/dialog_flags.h"

namespace lumivo {
namespace {

constexpr int kClientWidth = 384;
constexpr int kClientHeight = 218;
constexpr int kBorderWidth = 4;
// Julian day number of 30 December 1899, day 0 of a DaySerial.
constexpr qint64 kJulianDayOfSerialZero = 2415019;

// WholeDays drops any time of day; serial 1, 31 December 1899, is Julian day 2415020.
QDate ToQDate(DaySerial serial) {
    return QDate::fromJulianDay(WholeDays(serial) + kJulianDayOfSerialZero);
}

// The inverse of ToQDate: 1 January 2000, Julian day 2451545, gives serial 36526.
DaySerial FromQDate(QDate date) {
    return static_cast<DaySerial>(date.toJulianDay() - kJulianDayOfSerialZero);
}

// An empty name stands for the C locale.
QLocale DateLocale(const std::string& name) {
    return name.empty() ? QLocale::c() : QLocale(QString::fromStdString(name));
}

// A null hint leaves the button without a tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint,
                        QRect place) {
    QPushButton* button = MakeDialogButton(parent, name, caption, place);
    if (hint != nullptr) {
        button->setToolTip(QString::fromUtf8(hint));
    }
    return button;
}

}  // namespace

TForm3::TForm3(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()),
      dialogs_(dialogs),
      // The locale in force for dates (LC_ALL, else LC_TIME, else LANG).
      dateLocale_(ActiveLocaleName()) {
    setObjectName(QStringLiteral("Form3"));
    OfferOnlyWhatTheFlagsSay(*this);
    setWindowTitle(QStringLiteral("今日の日付をワープ"));
    setFont(DesignFont(12));
    setFixedSize(kClientWidth, kClientHeight);
    setCursor(Qt::PointingHandCursor);
    setModal(true);
    buildPresets();
    buildButtonPanel();
}

void TForm3::buildPresets() {
    GroupBox1 = new QGroupBox(QStringLiteral("ワープ先を設定(&W)"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The box spans 8 to 256 across and 8 to 210 down, left of the button panel at 264.
    GroupBox1->setGeometry(kBorderWidth + 4, kBorderWidth + 4, 248, kClientHeight - 16);

    DateTimePicker1 = new QDateEdit(GroupBox1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setGeometry(12, 24, 224, 30);
    QFont pickerFont = QApplication::font();
    pickerFont.setPixelSize(16);
    DateTimePicker1->setFont(pickerFont);
    DateTimePicker1->setAccessibleName(QStringLiteral("ワープ先の日付"));
    DateTimePicker1->setAccessibleDescription(QStringLiteral("上下の矢印で日付を変えられます"));
    DateTimePicker1->setCalendarPopup(false);
    DateTimePicker1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    DateTimePicker1->setWrapping(true);  // each field wraps, as a date picker's do: 12 -> 1
    DateTimePicker1->setDateRange(QDate(1752, 9, 14), QDate(9999, 12, 31));
    const QLocale locale = DateLocale(dateLocale_);
    DateTimePicker1->setLocale(locale);
    // The fields follow the locale's long date format, so the order and the words shown depend on
    // dateLocale_.
    DateTimePicker1->setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
    GroupBox1->setFocusProxy(DateTimePicker1);  // Alt+W goes to the picker

    ButtonNext = MakeButton(GroupBox1, "ButtonNext", "次のお正月(&N)", "次のお正月に設定します",
                            QRect(12, 64, 224, 30));
    Button1Year = MakeButton(GroupBox1, "Button1Year", "１年後の今日(&A)",
                             "１年後の今日に設定します", QRect(12, 98, 224, 30));
    Button10Year = MakeButton(GroupBox1, "Button10Year", "１０年後の今日(&T)",
                              "１０年後の今日に設定します", QRect(12, 132, 224, 30));
    ButtonToday = MakeButton(GroupBox1, "ButtonToday", "今日に戻す(&R)", "今日の日付に戻します",
                             QRect(12, 166, 224, 30));

    // dateChanged reaches DateTimePicker1Change only for dates not set through setPickerDate,
    // whose blocker silences it.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TForm3::DateTimePicker1Change);
    connect(ButtonNext, &QPushButton::clicked, this, &TForm3::ButtonNextClick);
    connect(Button1Year, &QPushButton::clicked, this, &TForm3::Button1YearClick);
    connect(Button10Year, &QPushButton::clicked, this, &TForm3::Button10YearClick);
    connect(ButtonToday, &QPushButton::clicked, this, &TForm3::ButtonTodayClick);
}

void TForm3::buildButtonPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel starts at 264 and is 384 - 264 - 8 = 112 pixels wide, ending 8 pixels from the
    // right edge.
    Panel1->setGeometry(264, kBorderWidth + 4, kClientWidth - 264 - kBorderWidth - 4,
                        kClientHeight - 16);

    BitBtn1 = MakeButton(Panel1, "BitBtn1", "設定する(&O)", nullptr, QRect(8, 116, 96, 34));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Every other button is made with autoDefault off, so focus on a preset never takes Enter from
    // it.
    BitBtn1->setDefault(true);  // Enter confirms
    BitBtn2 = MakeButton(Panel1, "BitBtn2", "キャンセル(&C)", nullptr, QRect(8, 158, 96, 34));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    // accept() reads nothing; the chosen day stays in the picker for pickedDate().
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm3::prepare(DaySerial currentDate) {
    setPickerDate(currentDate);
    ButtonNext->setEnabled(true);
    Button1Year->setEnabled(true);
    Button10Year->setEnabled(true);
    // Opened on today, the reset button starts disabled, which followToday takes as the preset
    // that set the picker.
    ButtonToday->setEnabled(IsWarped(currentDate, Today()));
}

DaySerial TForm3::pickedDate() const {
    return FromQDate(DateTimePicker1->date());
}

void TForm3::setPickerDate(DaySerial date) {
    // The blocker keeps dateChanged from running DateTimePicker1Change, which would enable every
    // preset again.
    const QSignalBlocker quiet(DateTimePicker1);
    DateTimePicker1->setDate(ToQDate(date));
}

void TForm3::applyPreset(QPushButton* pressed, WarpPreset preset) {
    // When RunReportingErrors returns false, the buttons and the focus stay as they were.
    if (!RunReportingErrors(dialogs_, this,
                            [this, preset] { setPickerDate(WarpPresetDate(preset, Today())); })) {
        return;
    }
    enablePresetsExcept(pressed);
    // With the focus on OK, Enter confirms the preset's date at once.
    BitBtn1->setFocus();
}

void TForm3::followToday() {
    if (!isVisible()) {
        return;  // every opening starts from the reference date
    }
    const std::pair<QPushButton*, WarpPreset> presets[] = {
        {ButtonNext, WarpPreset::kNextNewYear},
        {Button1Year, WarpPreset::kOneYearLater},
        {Button10Year, WarpPreset::kTenYearsLater},
        {ButtonToday, WarpPreset::kToday},
    };
    // prepare and enablePresetsExcept leave at most one preset disabled, so at most one date is
    // set; with none disabled, a date the user picked stays.
    for (const auto& [button, preset] : presets) {
        if (button->isEnabled()) {
            continue;
        }
        try {
            setPickerDate(WarpPresetDate(preset, Today()));
        } catch (const EConvertError&) {
            // Past the year 9999 the picker keeps the date it shows; pressed, the preset says so.
        }
    }
}

void TForm3::enablePresetsExcept(const QPushButton* pressed) {
    // A null pressed enables all four.
    for (QPushButton* preset : {ButtonNext, Button1Year, Button10Year, ButtonToday}) {
        preset->setEnabled(preset != pressed);
    }
}

// A date the user picks enables all presets, so followToday then leaves it alone.
void TForm3::DateTimePicker1Change() {
    enablePresetsExcept(nullptr);
    BitBtn1->setFocus();
}

void TForm3::ButtonNextClick() {
    applyPreset(ButtonNext, WarpPreset::kNextNewYear);
}

void TForm3::Button1YearClick() {
    applyPreset(Button1Year, WarpPreset::kOneYearLater);
}

void TForm3::Button10YearClick() {
    applyPreset(Button10Year, WarpPreset::kTenYearsLater);
}

void TForm3::ButtonTodayClick() {
    applyPreset(ButtonToday, WarpPreset::kToday);
}

}  // namespace lumivo
