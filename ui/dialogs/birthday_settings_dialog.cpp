/*
 * A modal dialog that edits a PersonTable held by a PersonGridModel and shown in a PersonGrid; the
 * constructor builds the grid, then the button panel below it. Typed text, the model's cellEdited,
 * a moved row and the sign button each end in markModified, which emits tableEdited. The buttons
 * that read or replace the table first commit any open cell editor, so text still being typed is
 * in the table. ButtonOkClick accepts only when no birthday is rejected.
 */
#include "ui/dialogs/birthday_settings_dialog.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <optional>

#include "calendar/birthday.h"
#include "calendar/blank_text.h"
#include "calendar/date_parse.h"
#include "platform/desktop/window_functions.h"
#include "platform/program/app_error.h"
#include "platform/qt/design_font.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/window_placement.h"
#include "platform/text/cp932.h"
#include "table/birthday_check.h"
#include "ui/dialogs/dialog_button.h"
#include "ui/dialogs/dialog_flags.h"
#include "ui/dialogs/person_grid.h"
#include "ui/dialogs/person_grid_model.h"

namespace lumivo {
namespace {

constexpr int kClientWidth = 538;
constexpr int kClientHeight = 292;
// The grid gets 292 - 108 = 184 pixels of height above the panel.
constexpr int kPanelHeight = 108;
constexpr int kRowHeight = 28;
// One width per column of PersonTable; together they take 528 of the 538 pixels.
constexpr int kColumnWidths[PersonTable::kColumns] = {128, 128, 128, 144};

}  // namespace

// The two fixed pieces are converted once and kept in statics; name and birthday are joined in
// unchanged, with the birthday between double quotes.
std::string BadBirthdayMessage(const std::string& name, const std::string& birthday) {
    static const std::string kOf = Sjis("の");
    static const std::string kNotADate = Sjis("は正しい日付ではありません。");
    return name + kOf + '"' + birthday + '"' + kNotADate;
}

// model_ is parented to the dialog, which deletes it with itself; it has to exist before buildGrid
// hands it to the grid.
TForm2::TForm2(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()),
      dialogs_(dialogs),
      model_(new PersonGridModel(this)),
      samples_(SampleTable()) {
    setObjectName(QStringLiteral("Form2"));
    OfferOnlyWhatTheFlagsSay(*this);
    setWindowTitle(QStringLiteral("誕生日のデータを設定"));
    setFont(DesignFont(12));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);
    buildGrid();
    buildBottomPanel();
}

void TForm2::buildGrid() {
    StringGrid1 = new PersonGrid(model_, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setFont(DesignFont(15));
    StringGrid1->setAccessibleName(QStringLiteral("誕生日のデータ"));
    StringGrid1->setAccessibleDescription(
        QStringLiteral("名前、ヒント、誕生日、星座の表。クリックすると編集できます"));
    StringGrid1->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    QHeaderView* titles = StringGrid1->horizontalHeader();
    titles->setFont(DesignFont(15));
    titles->setFixedHeight(kRowHeight);
    for (int column = 0; column < PersonTable::kColumns; ++column) {
        StringGrid1->setColumnWidth(column, kColumnWidths[column]);
    }
    QHeaderView* rows = StringGrid1->verticalHeader();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    // A click or double-click switches the grid's editing on; until then the grid has no edit
    // triggers.
    connect(StringGrid1, &QAbstractItemView::clicked, this, &TForm2::StringGrid1Click);
    connect(StringGrid1, &QAbstractItemView::doubleClicked, this, &TForm2::StringGrid1Click);
    // Each keystroke in an open editor and each cellEdited of the model both reach markModified.
    connect(StringGrid1->editDelegate(), &EditReportingDelegate::editTextChanged, this,
            &TForm2::StringGrid1SetEditText);
    connect(model_, &PersonGridModel::cellEdited, this, &TForm2::StringGrid1SetEditText);
    // A new order of the persons is an edit of the table too.
    connect(StringGrid1, &PersonGrid::rowMoved, this, &TForm2::markModified);
}

void TForm2::buildBottomPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);

    // No button takes Enter: Enter belongs to the grid's cell editor.
    ButtonInitialize =
        MakeDialogButton(Panel1, "ButtonInitialize", "データ初期化(&I)", QRect(16, 12, 168, 32));
    ButtonInitialize->setToolTip(QStringLiteral("編集データをサンプルで初期化します"));
    // x = 538 - 184 = 354 puts the button's right edge 16 pixels from the dialog's, matching the
    // left margin of ButtonInitialize.
    ButtonState = MakeDialogButton(Panel1, "ButtonState", "星座を自動設定(&S)",
                                   QRect(kClientWidth - 184, 12, 168, 32));

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 54, kClientWidth - 16, 2);

    // OK at 234 and Cancel at 386, each 136 wide, leave 16 pixels between them and 16 at the right
    // edge.
    ButtonOk = MakeDialogButton(Panel1, "ButtonOk", "設定する(&O)",
                                QRect(kClientWidth - 304, 64, 136, 34));
    ButtonOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn1 = MakeDialogButton(Panel1, "BitBtn1", "キャンセル(&C)",
                               QRect(kClientWidth - 152, 64, 136, 34));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    connect(ButtonInitialize, &QPushButton::clicked, this, &TForm2::ButtonInitializeClick);
    connect(ButtonState, &QPushButton::clicked, this, &TForm2::ButtonStateClick);
    connect(ButtonOk, &QPushButton::clicked, this, &TForm2::ButtonOkClick);
    // Cancel rejects without committing the open editor; edits already announced through
    // tableEdited are not taken back.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

const PersonTable& TForm2::table() const {
    return model_->table();
}

void TForm2::setTable(const PersonTable& table) {
    model_->setTable(table);
    // After each replacement the current cell goes back to the top-left one.
    StringGrid1->setCurrentIndex(model_->index(0, 0));
}

void TForm2::setSamples(const PersonTable& samples) {
    samples_ = samples;
}

void TForm2::centreOver(const QWidget* window) {
    MoveOnScreen(*this, CentredOver(window->frameGeometry(), OuterSize(*this, window)), window);
}

bool TForm2::editingEnabled() const {
    return StringGrid1->editingEnabled();
}

void TForm2::markModified() {
    emit tableEdited();
}

// Reads the cells from the table, so a caller commits the open editor first or the message shows
// the old text.
void TForm2::reportBadBirthday(int row) {
    dialogs_.plainMessage(this, BadBirthdayMessage(table().cell(row, PersonTable::kName),
                                                   table().cell(row, PersonTable::kBirthday)));
}

void TForm2::ButtonInitializeClick() {
    // Commits and closes the open editor before the table is replaced, so no editor stays open
    // over the copied samples.
    StringGrid1->commitOpenEditor();
    setTable(samples_);
}

void TForm2::ButtonStateClick() {
    StringGrid1->commitOpenEditor();
    for (int row = 1; row < PersonTable::kRows; ++row) {
        const std::string birthday = table().cell(row, PersonTable::kBirthday);
        // A blank birthday leaves that row's sign as it is.
        if (IsBlankCell(birthday)) {
            continue;
        }
        DaySerial date;
        try {
            // On the first birthday ParseDateTime rejects, the message is shown and the loop
            // stops: rows before it already have new signs, rows after it keep their old ones.
            date = ParseDateTime(birthday);
        } catch (const EConvertError&) {
            reportBadBirthday(row);
            break;
        }
        model_->setCell(row, PersonTable::kSign, ConstellationOf(date));
    }
    // Reported even when the loop stopped early or no sign changed.
    markModified();
}

void TForm2::ButtonOkClick() {
    StringGrid1->commitOpenEditor();
    const std::optional<RejectedBirthday> rejected =
        FirstRejectedBirthday(table(), PersonTable::kRows - 1, BirthdayCheck::kGivenCellsTrimmed);
    if (rejected) {
        reportBadBirthday(rejected->row);
        return;  // the dialog stays open
    }
    accept();
}

void TForm2::StringGrid1Click() {
    // Switches editing on for good and opens the editor on the current cell unless one is open.
    StringGrid1->enableEditing();
}

void TForm2::StringGrid1SetEditText() {
    markModified();
}

}  // namespace lumivo
