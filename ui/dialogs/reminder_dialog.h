#pragma once

#include <QDialog>
#include <filesystem>
#include <optional>

#include "platform/desktop/reminder_schedule.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace lumivo {

// The reminder dialog: whether the anniversaries of the table file are notified, at which time
// every day and how many days ahead (none, or one or two lead times of 1..366 days).
class TReminderDialog : public QDialog {
    Q_OBJECT

  public:
    explicit TReminderDialog(QWidget* parent = nullptr);

    // Shows what the reminder files on disk say (nothing: off, the defaults shown) for the
    // table file the window holds; a schedule of another table is named, since OK moves the
    // reminders to this one.
    void prepare(const std::optional<ReminderSchedule>& onDisk, const std::filesystem::path& table);

    // Whether "記念日を通知する" is checked.
    bool notifyChecked() const;
    // The time and lead times chosen, for the table given to prepare: lead times in the order
    // shown, "なし" and a repeated value left out.
    ReminderSchedule chosenSchedule() const;

  private:
    void buildControls();
    void buildButtons();
    void enableSettings(bool enabled);

    std::filesystem::path table_;

    // Controls (objectName = the member name).
    QCheckBox* CheckNotify = nullptr;
    QLabel* LabelTime = nullptr;
    QTimeEdit* EditTime = nullptr;
    QLabel* LabelAhead = nullptr;
    QSpinBox* EditAhead1 = nullptr;
    QSpinBox* EditAhead2 = nullptr;
    QLabel* LabelTable = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

}  // namespace lumivo
