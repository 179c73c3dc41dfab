/*
 * Builds a fixed-size modal dialog of controls at absolute positions and carries a
 * ReminderSchedule into and out of them. The constructor builds the controls and then the buttons,
 * once. prepare sets every control from the schedule on disk and stores the table path, which
 * chosenSchedule later puts into its result. The notify check box calls enableSettings through its
 * toggled signal, so the time and lead fields are greyed while notification is off. After exec the
 * caller reads notifyChecked and chosenSchedule; OK and Cancel only accept or reject.
 */
#include "ui/dialogs/reminder_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTime>
#include <QTimeEdit>
#include <algorithm>

#include "platform/desktop/window_functions.h"
#include "platform/qt/design_font.h"
#include "ui/dialogs/dialog_button.h"
#include "ui/dialogs/dialog_flags.h"

namespace lumivo {
namespace {

// Fixed client size given to setFixedSize; the full-width rows are placed at x 12 and are this
// width minus 24, leaving 12 pixels on each side.
constexpr int kClientWidth = 372;
constexpr int kClientHeight = 236;
// Upper bound of both lead-time spin boxes; their lower bound 0 is the "none" value.
constexpr int kLongestLead = 366;

// name becomes the objectName, so the control can be found by it; text is read as UTF-8.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect place) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

// A lead time in days; 0 is shown as "なし".
QSpinBox* MakeLeadField(QWidget* parent, const char* name, const char* accessibleName,
                        QRect place) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(place);
    // QSpinBox shows the special value text in place of the minimum, so 0 appears as なし without
    // the " 日前" suffix, and every other value shows with it.
    field->setRange(0, kLongestLead);
    field->setSpecialValueText(QStringLiteral("なし"));
    field->setSuffix(QStringLiteral(" 日前"));
    field->setAccessibleName(QString::fromUtf8(accessibleName));
    return field;
}

// Builds the QString from the path's native character sequence, read as UTF-8, passing its length
// explicitly.
QString PathText(const std::filesystem::path& path) {
    return QString::fromUtf8(path.native().data(), static_cast<qsizetype>(path.native().size()));
}

}  // namespace

// The controls are created before the buttons, and Qt's default tab order follows creation order,
// so Tab goes from the check box through the fields to OK and Cancel.
TReminderDialog::TReminderDialog(QWidget* parent) : QDialog(parent, FixedDialogFlags()) {
    setObjectName(QStringLiteral("ReminderForm"));
    OfferOnlyWhatTheFlagsSay(*this);
    setWindowTitle(QStringLiteral("記念日の通知"));
    setFont(DesignFont(12));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);
    buildControls();
    buildButtons();
}

void TReminderDialog::buildControls() {
    CheckNotify = new QCheckBox(QStringLiteral("記念日を通知する(&N)"), this);
    CheckNotify->setObjectName(QStringLiteral("CheckNotify"));
    CheckNotify->setGeometry(12, 12, kClientWidth - 24, 24);
    CheckNotify->setToolTip(
        QStringLiteral("毎日決まった時刻とログイン時に、記念日をデスクトップに通知します"));

    // The & marks Alt+T as a mnemonic; setBuddy below sends the focus to the time edit when it is
    // used.
    LabelTime = MakeLabel(this, "LabelTime", "毎日の時刻(&T):", QRect(32, 46, 116, 28));
    EditTime = new QTimeEdit(this);
    EditTime->setObjectName(QStringLiteral("EditTime"));
    EditTime->setGeometry(152, 46, 96, 28);
    EditTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // With wrapping on, stepping a section past its end starts it again at the other end.
    EditTime->setWrapping(true);
    EditTime->setAccessibleName(QStringLiteral("通知する時刻"));
    LabelTime->setBuddy(EditTime);

    LabelAhead = MakeLabel(this, "LabelAhead", "前もって(&A):", QRect(32, 82, 116, 28));
    EditAhead1 =
        MakeLeadField(this, "EditAhead1", "前もって通知する日数（1つめ）", QRect(152, 82, 96, 28));
    EditAhead2 =
        MakeLeadField(this, "EditAhead2", "前もって通知する日数（2つめ）", QRect(256, 82, 96, 28));
    // The label's mnemonic focuses only the first lead field; the second is reached with Tab.
    LabelAhead->setBuddy(EditAhead1);

    // Starts empty; prepare fills it with the table path and, when the schedule on disk names
    // another table, a note about switching.
    LabelTable = MakeLabel(this, "LabelTable", "", QRect(12, 118, kClientWidth - 24, 64));
    LabelTable->setWordWrap(true);
    LabelTable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so a path is shown literally and never interpreted as rich text.
    LabelTable->setTextFormat(Qt::PlainText);

    // setChecked emits toggled only when the state changes, which is why prepare also calls
    // enableSettings directly.
    connect(CheckNotify, &QCheckBox::toggled, this, &TReminderDialog::enableSettings);
}

void TReminderDialog::buildButtons() {
    BitBtn1 = MakeDialogButton(this, "BitBtn1", "OK", QRect(152, 194, 96, 32));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn1->setDefault(true);  // Enter confirms
    BitBtn2 = MakeDialogButton(this, "BitBtn2", "キャンセル(&C)", QRect(256, 194, 104, 32));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The buttons only close the dialog; the caller reads the chosen values after exec.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TReminderDialog::prepare(const std::optional<ReminderSchedule>& onDisk,
                              const std::filesystem::path& table) {
    table_ = table;
    // With nothing on disk the controls show a default-constructed schedule, while the check box
    // stays off.
    const ReminderSchedule shown = onDisk.value_or(ReminderSchedule{});
    CheckNotify->setChecked(onDisk.has_value());
    enableSettings(onDisk.has_value());
    EditTime->setTime(QTime(shown.hour, shown.minute));
    // Only the first two lead times are shown; a missing one shows as 0, that is なし.
    EditAhead1->setValue(shown.ahead.size() > 0 ? shown.ahead[0] : 0);
    EditAhead2->setValue(shown.ahead.size() > 1 ? shown.ahead[1] : 0);
    QString text = QStringLiteral("表のファイル: ") + PathText(table);
    // The note appears only when a schedule exists and its path differs from this table's; paths
    // are compared lexically.
    if (onDisk && onDisk->table != table) {
        text += QStringLiteral("\nいまは別の表 ") + PathText(onDisk->table) +
                QStringLiteral(" を通知しています。OK でこの表の通知に切り替えます。");
    }
    LabelTable->setText(text);
    LabelTable->setToolTip(text);  // a path too long for the label is read in full here
    // Each prepare call ends with the focus on the check box.
    CheckNotify->setFocus();
}

bool TReminderDialog::notifyChecked() const {
    return CheckNotify->isChecked();
}

ReminderSchedule TReminderDialog::chosenSchedule() const {
    // Example: lead fields 7 and 7 give ahead {7}, fields 0 and 3 give {3}, and 0 and 0 give an
    // empty list; the table is the one given to the last prepare call.
    ReminderSchedule chosen{table_, EditTime->time().hour(), EditTime->time().minute(), {}};
    for (const QSpinBox* field : {EditAhead1, EditAhead2}) {
        const int days = field->value();
        if (days > 0 &&
            std::find(chosen.ahead.begin(), chosen.ahead.end(), days) == chosen.ahead.end()) {
            chosen.ahead.push_back(days);
        }
    }
    return chosen;
}

void TReminderDialog::enableSettings(bool enabled) {
    // Only the time and lead controls follow the check box; the table label and the buttons stay
    // enabled.
    for (QWidget* setting :
         std::initializer_list<QWidget*>{LabelTime, EditTime, LabelAhead, EditAhead1, EditAhead2}) {
        setting->setEnabled(enabled);
    }
}

}  // namespace lumivo
