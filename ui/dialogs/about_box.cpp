/*
 * Builds the About dialog at a fixed 392×333 size. The constructor first calls FormCreate, which
 * captures today's date and the formatted memory figures into members. It then calls
 * buildControls, which places every child at fixed coordinates and ends by calling
 * showCreationFacts to put those captured values into the calendar and the labels. An auto-raised
 * tool button nearly as large as the dialog lies under every other control and closes it when
 * clicked. The mouse handlers also close the box for a click that lands on a label over the
 * button.
 */
#include "ui/dialogs/about_box.h"

#include <QCalendarWidget>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

#include "calendar/day_serial.h"
#include "calendar/number_text.h"
#include "platform/desktop/window_functions.h"
#include "platform/program/program_version.h"
#include "platform/qt/design_font.h"
#include "platform/qt/text_bridge.h"
#include "platform/qt/user_dialogs.h"
#include "ui/dialogs/dialog_flags.h"

namespace lumivo {
namespace {

// Uses the view's explicit size, so the text needs no terminating null.
QString Ui(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), utf8.size());
}

// The label is sized to the text it is created with, so callers that later change the font or text
// must call adjustSize again.
QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, QPoint place) {
    auto* label = new QLabel(Ui(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    label->adjustSize();
    return label;
}

// Names for screen readers: the calendar, its month buttons (which show only arrows) and its
// table of days. The month and year buttons show their texts.
void NameCalendarParts(QCalendarWidget& calendar) {
    calendar.setAccessibleName(Ui("今月のカレンダー"));
    calendar.setAccessibleDescription(Ui("今月のカレンダーの表示"));
    const struct {
        const char* part;
        const char* name;
        const char* description;
    } parts[] = {
        {"qt_calendar_prevmonth", "前の月", "前の月を表示します"},
        {"qt_calendar_nextmonth", "次の月", "次の月を表示します"},
        {"qt_calendar_monthbutton", "月", "表示する月を選びます"},
        {"qt_calendar_yearbutton", "年", "表示する年を選びます"},
        {"qt_calendar_calendarview", "日付", "表示している月の日付の表"},
    };
    // The parts are found by the object names Qt gives the calendar's children; a part that is not
    // found is skipped.
    for (const auto& p : parts) {
        if (auto* widget = calendar.findChild<QWidget*>(QLatin1String(p.part))) {
            widget->setAccessibleName(Ui(p.name));
            widget->setAccessibleDescription(Ui(p.description));
        }
    }
}

// A label of fixed size with its text centred and wrapped.
void MakeBlock(QLabel* label, QSize size) {
    label->resize(size);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
}

}  // namespace

// Delegates to the other constructor with the computer's current memory status.
TAboutBox::TAboutBox(QWidget* parent) : TAboutBox(ReadMemoryStatus(), parent) {}

TAboutBox::TAboutBox(const MemoryStatus& memory, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()) {
    setObjectName(QStringLiteral("AboutBox"));
    OfferOnlyWhatTheFlagsSay(*this);
    setWindowTitle(Ui("バージョン情報"));
    setFont(DesignFont(12));
    setFixedSize(392, 333);
    // Must come before buildControls, which ends in showCreationFacts and reads today_,
    // totalMemory_ and memoryLoad_.
    FormCreate(memory);
    buildControls();
}

void TAboutBox::buildControls() {
    // Created first, so every other control lies above it.
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(8, 8, 377, 317);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setToolTip(Ui("閉じる"));
    SpeedButton1->setAccessibleName(Ui("閉じる"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // No typed dates: the calendar shows this month. Qt 6.4 also never frees a typed date's
    // entry when the box goes away before the entry ends.
    MonthCalendar1->setDateEditEnabled(false);
    MonthCalendar1->setFont(DesignFont(11));
    MonthCalendar1->setGeometry(15, 15, 182, 150);
    MonthCalendar1->setCursor(Qt::PointingHandCursor);
    MonthCalendar1->setToolTip(Ui("今月のカレンダーの表示"));
    NameCalendarParts(*MonthCalendar1);

    // Created with empty text and a temporary font; the real font and text are set next, so the
    // label is sized again.
    ProductName = MakeLabel(this, "ProductName", "", QPoint(218, 31));
    ProductName->setFont(DesignFont(20, true));
    ProductName->setText(ToQString(ApplicationTitle()));
    ProductName->adjustSize();
    ProductName->setToolTip(Ui("プログラム名称の表示"));

    Version = MakeLabel(this, "Version", "", QPoint(228, 73));
    Version->setFont(DesignFont(19));
    Version->setText(QStringLiteral("Version ") + QLatin1String(kProgramShortVersion));
    Version->adjustSize();
    Version->setToolTip(Ui("バージョン情報の表示"));

    Comments = MakeLabel(this, "Comments", "C++ と Qt 6 で作成", QPoint(221, 127));
    MakeBlock(Comments, QSize(115, 24));
    Comments->setToolTip(Ui("作成環境の表示"));

    BuiltBy = MakeLabel(this, "BuiltBy", "作成：Lumivo 開発者一同", QPoint(112, 175));

    Copyright = MakeLabel(this, "Copyright", "", QPoint(70, 199));
    Copyright->setFont(DesignFont(13));
    Copyright->setText(Ui("Copyright © Lumivo 開発者一同\nMIT ライセンス"));
    MakeBlock(Copyright, QSize(251, 33));
    Copyright->setToolTip(Ui("作者情報の表示"));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(17, 240, 359, 9);

    Label1 = MakeLabel(this, "Label1", "Total Hardware Memory Detected", QPoint(72, 265));
    Label3 = MakeLabel(this, "Label3", "", QPoint(275, 265));
    // "Memory Load" ends where the line above ends.
    Label2 = MakeLabel(this, "Label2", "Memory Load", QPoint(176, 289));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Makes Label2's right edge meet Label1's right edge. For example, if Label1 at x 72 were 300
    // wide, its right() is 371, so the width becomes 371 + 1 − 176 = 196 and the right-aligned
    // text ends at x 371. The max keeps Label2 no narrower than its own text.
    Label2->resize(std::max(Label2->width(), Label1->geometry().right() + 1 - 176),
                   Label2->height());
    Label4 = MakeLabel(this, "Label4", "", QPoint(275, 289));
    showCreationFacts();
}

// Takes the facts the box shows as they are now.
void TAboutBox::FormCreate(const MemoryStatus& memory) {
    const CivilDate today = DecodeDay(Today());
    today_ = QDate(today.year, today.month, today.day);
    static const std::string kTotalPattern = "#,###\" KB\"";
    // Divides by 1024.0 to get kilobytes before formatting; for example, 8 388 608 bytes becomes
    // 8192.
    totalMemory_ = ToQString(FormatNumber(kTotalPattern, memory.totalBytes / 1024.0));
    // The doubled percent sign is the template's way to write one literal percent sign after the
    // number.
    memoryLoad_ = ToQString(FormatTemplate("%d %%", memory.loadPercent));
}

void TAboutBox::showCreationFacts() {
    // Setting the page as well as the selection makes the calendar open on today's month.
    MonthCalendar1->setSelectedDate(today_);
    MonthCalendar1->setCurrentPage(today_.year(), today_.month());
    Label3->setText(totalMemory_);
    Label3->adjustSize();
    Label4->setText(memoryLoad_);
    Label4->adjustSize();
}

void TAboutBox::SpeedButton1Click() {
    close();
}

void TAboutBox::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes the release come to this dialog, which mouseReleaseEvent needs.
    // Presses on the labels reach here because the labels pass them on to their parent.
    event->accept();
}

void TAboutBox::mouseReleaseEvent(QMouseEvent* event) {
    // The event position and the button's geometry are both in this dialog's coordinates. A
    // release in the margin outside the button does nothing.
    if (SpeedButton1->geometry().contains(event->position().toPoint())) {
        SpeedButton1Click();
    }
}

}  // namespace lumivo
