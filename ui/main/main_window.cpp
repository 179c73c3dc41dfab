/*
 * Builds the main window's controls at fixed design positions, routes every user command through
 * runCommand, and keeps the display in step with the session. Each command body runs inside
 * RunReportingErrors; afterwards, even when the body throws, showSession shows the session's
 * messages, each one over the state it was raised in, and then draws the current state. The
 * constructor builds the controls and menus before connectCommands wires them, and FormCreate runs
 * the start-up load before the day watch is created. A resize stretches the wide controls with the
 * window and centres the spinner panel again.
 */
#include "ui/main/main_window.h"

#include <qdrawutil.h>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

#include "calendar/date_text_settings.h"
#include "platform/desktop/program_icon.h"
#include "platform/desktop/window_functions.h"
#include "platform/qt/design_font.h"
#include "platform/qt/error_reporting.h"
#include "platform/qt/text_bridge.h"
#include "ui/main/fitted_controls.h"
#include "ui/main/flat_button_accessible.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/settings_file.h"
#include "ui/main/today_watch.h"
#include "ui/main/up_down.h"

namespace lumivo {
namespace {

// A panel with a lowered outer and a raised inner bevel, one pixel each.
class BevelPanel : public QFrame {
  public:
    // Contents margins of 2 keep the children clear of the two one-pixel bevels painted around the
    // edge.
    explicit BevelPanel(QWidget* parent) : QFrame(parent) { setContentsMargins(2, 2, 2, 2); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The outer bevel is drawn sunken over the full rectangle, then a raised bevel one pixel
        // inside it.
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

// Uses a pixel size, so the text height does not follow the screen's DPI; boldness is always set,
// so a bold base font becomes plain unless bold is asked for.
QFont PixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

TForm1::TForm1(UserDialogs& userDialogs, FileLocations locations,
               std::vector<std::string> commandArguments, QWidget* parent)
    : QMainWindow(parent), session_(std::move(locations)), dialogs_(userDialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(ProgramIcon());  // the dialogs, its children, show it too
    buildControls();
    buildMenus();
    connectCommands();
    // The day watch is created only after FormCreate, so no day change is handled while the
    // start-up load runs.
    FormCreate(commandArguments);
    todayWatch_ = new TodayWatch(this);
    // A day change is handled like a user command: its errors are reported and the session is
    // drawn afterwards.
    connect(todayWatch_, &TodayWatch::dayChanged, this,
            [this] { runCommand([this] { followToday(); }); });
}

TForm1::~TForm1() = default;

void TForm1::runCommand(const std::function<void()>& body) {
    // Errors take the window as parent only once it is visible; during construction they are shown
    // without a parent.
    RunReportingErrors(dialogs_, isVisible() ? this : nullptr, [this, &body] {
        try {
            body();
        } catch (...) {
            showSession();  // what the failed step changed is shown before its error
            throw;
        }
        // Reached only when the body succeeded, since the catch rethrows.
        showSession();
    });
}

void TForm1::showSession() {
    for (const SessionMessage& message : session_.takeMessages()) {
        draw(message.shownWhileUp);
        // The message is shown over the state it was raised in, and the current state is drawn
        // after the last one.
        dialogs_.plainMessage(isVisible() ? this : nullptr, message.text);
    }
    draw();
}

// The reference date today, the start-up load and the person buttons. An error there is shown;
// the window is then still placed from the settings file and takes drops, so that the user's
// place is kept at the close.
void TForm1::FormCreate(const std::vector<std::string>& arguments) {
    // Separate runCommand calls: an exception from the start-up load is reported, and reading the
    // settings still runs.
    runCommand([this, &arguments] { session_.start(arguments); });
    runCommand([this] { ReadSettings(*this, session_.files()); });
    setAcceptDrops(true);
}

void TForm1::buildControls() {
    // No maximise button: the window's height is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    OfferOnlyWhatTheFlagsSay(*this);
    // Called before any FittedButton exists, so every flat button gets its interface from the
    // factory.
    ReportBlankFlatButtonsAsHidden();
    setFont(DesignFont(12));
    setBackgroundRole(QPalette::Button);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    Panel1 = new BevelPanel(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(kBorderWidth, kBorderWidth, kPanel1Width, kPanel1Height);
    Panel1->setMouseTracking(true);
    // With tracking on, moves arrive without a pressed button; the window's filter passes the ones
    // over Panel1's bare area to Panel1MouseMove.
    Panel1->installEventFilter(this);

    const auto flatButton = [this](const char* name, QRect geometry, bool bold, const char* hint) {
        auto* button = new FittedButton(Panel1);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        // The flat buttons never take the keyboard focus, so it stays with the field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(PixelFont(font(), 16, bold));
        button->setGeometry(geometry);
        button->setToolTip(QString::fromUtf8(hint));
        return button;
    };
    SpeedButton2 = flatButton("SpeedButton2", {6, 4, 365, 47}, true, "日付をワープできます");
    SpeedButton3 = flatButton("SpeedButton3", {8, 103, 362, 44}, false, "誕生日を設定できます");
    SpeedButton1 = flatButton("SpeedButton1", {8, 288, 362, 44}, false, "終了します");
    SpeedButton1->setMouseTracking(true);
    // eventFilter catches both mouse moves over the end button and the pointer entering it.
    SpeedButton1->installEventFilter(this);

    // The five person buttons start hidden at one shared place; each one's tag property holds its
    // number, 1 to 5.
    QPushButton** const persons[] = {&Button1, &Button2, &Button3, &Button4, &Button5};
    for (int i = 1; i <= 5; ++i) {
        auto* button = new FittedButton(Panel1);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        button->setFont(PixelFont(font(), 16));
        button->setCursor(Qt::PointingHandCursor);
        button->setGeometry(1, 54, 75, 41);
        button->setProperty("tag", i);
        button->hide();
        *persons[i - 1] = button;
    }
    buildPersonDisplay();
}

void TForm1::buildPersonDisplay() {
    const auto label = [](QWidget* parent, const char* name, QRect geometry, QFont font,
                          Qt::Alignment alignment, const char* hint) {
        auto* l = new FittedLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setGeometry(geometry);
        l->setAlignment(alignment | Qt::AlignVCenter);
        l->setToolTip(QString::fromUtf8(hint));
        return l;
    };
    Label1 = label(Panel1, "Label1", {3, 149, 369, 38}, PixelFont(font(), 15), Qt::AlignHCenter,
                   "干支と星座を表示します");
    Label2 = label(Panel1, "Label2", {2, 184, 368, 35}, PixelFont(font(), 16, true),
                   Qt::AlignHCenter, "今日の日数と年令を表示します");

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(8, 216, 357, 65);

    RadioGroup1 = new RadioGroup(Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(30, -3, 53, 64);
    RadioGroup1->setItems({QStringLiteral("100"), QStringLiteral(" 10"), QStringLiteral("  1")});
    RadioGroup1->setToolTip(QStringLiteral("増減単位を指定できます"));
    RadioGroup1->setAccessibleName(QStringLiteral("増減単位"));

    Edit1 = new NumberField(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(110, 17, 63, 30);
    // Every day number of a life shows whole ("32,767", "-9,999"), at the design height.
    const QFont fieldFont = PixelFont(font(), 19);
    Edit1->setFontShowing(
        fieldFont,
        WidestDayNumbers(fieldFont, QLatin1Char(CurrentDateTextSettings().thousandSeparator)));
    Edit1->setTypingLimit(5);
    Edit1->setToolTip(QStringLiteral("数値入力してEnter"));
    Edit1->setAccessibleName(QStringLiteral("日数"));
    // The window filters the field's keys to catch Return and Enter.
    Edit1->installEventFilter(this);

    UpDown1 = new UpDown(Panel2);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(173, 17, 23, 30);
    UpDown1->setCursor(Qt::PointingHandCursor);
    UpDown1->setAccessibleName(QStringLiteral("日数の増減"));
    UpDown1->setAccessibleDescription(QStringLiteral("日数を増減できます"));  // no tooltip
    UpDown1->upArrow()->setAccessibleName(QStringLiteral("日数を増やす"));
    UpDown1->downArrow()->setAccessibleName(QStringLiteral("日数を減らす"));
    // Bound after the field's font and limit are set; setBuddy writes the current position into
    // the field at once.
    UpDown1->setBuddy(Edit1);

    Label3 = label(Panel2, "Label3", {200, 11, 150, 40}, PixelFont(font(), 16), Qt::AlignLeft,
                   "日数設定から計算した年令を表示します");
    draw();  // the design state: nothing shown for a person, the spinner parts disabled
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The field colour is set again from the new palette; the null check skips palette changes
    // that arrive before the field exists.
    if (event->type() == QEvent::PaletteChange && Edit1 != nullptr) {
        setFieldColour(session_.view().personShown);
    }
    // The height is fixed: a window manager that maximises the window all the same (openbox
    // offers it for any window that can be resized, whatever the hints say) gets it back at its
    // own size.
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }
}

void TForm1::connectCommands() {
    using Command = void (TForm1::*)();
    const auto click = [this](QPushButton* button, Command command) {
        // Each click runs its member command through runCommand, so its errors are reported and
        // the session is drawn after it.
        connect(button, &QPushButton::clicked, this,
                [this, command] { runCommand([this, command] { (this->*command)(); }); });
    };
    click(SpeedButton2, &TForm1::Warp1Click);
    click(SpeedButton3, &TForm1::Setting1Click);
    click(SpeedButton1, &TForm1::EndButtonClick);
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5}) {
        // Every person button calls Button1Click with itself, so one handler serves all five.
        connect(button, &QPushButton::clicked, this,
                [this, button] { runCommand([this, button] { Button1Click(button); }); });
    }
    connect(RadioGroup1, &RadioGroup::clicked, this,
            [this] { runCommand([this] { RadioGroup1Click(); }); });
    connect(UpDown1, &UpDown::stepped, this,
            [this](int direction) { runCommand([this, direction] { UpDown1Click(direction); }); });
    // The session holds what the field shows, typed or set. Read from the field, not from the
    // signal: an edit that the typing limit takes back is told after the text taken back.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { session_.typeDayText(FromQString(Edit1->text())); });
}

// The controls that stretch follow the width of Panel1; Panel1 fills the client area inside
// the border.
void TForm1::layoutPanel1() {
    // Example: if Panel1 ends up 20 pixels wider than its design width, each stretched control
    // becomes 20 pixels wider than its own design width, while all x positions stay.
    const int width = std::max(centralWidget()->width(), this->width()) - 2 * kBorderWidth;
    Panel1->setGeometry(kBorderWidth, kBorderWidth, width, kPanel1Height);
    const int extra = width - kPanel1Width;
    const auto stretch = [extra](QWidget* widget, int designWidth) {
        widget->resize(designWidth + extra, widget->height());
    };
    stretch(SpeedButton2, 365);
    stretch(SpeedButton3, 362);
    stretch(Label1, 369);
    stretch(Label2, 368);
    stretch(SpeedButton1, 362);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const int laidOutWidth = Panel1->width();
    layoutPanel1();
    // FormResize runs only when Panel1's width really changed, so a resize that keeps the width
    // never lays the persons out again.
    if (Panel1->width() != laidOutWidth) {
        runCommand([this] { FormResize(); });
    }
}

void TForm1::FormResize() {
    // Only the x position changes: Panel2 is centred in Panel1's width and keeps its y.
    Panel2->move((Panel1->width() - Panel2->width()) / 2, Panel2->y());
    session_.relayOutPersons();
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // The popup menu opens at the pointer's screen position.
    PopupMenu1->exec(event->globalPos());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == SpeedButton1 && (type == QEvent::MouseMove || type == QEvent::Enter)) {
        SpeedButton1MouseMove();
    } else if (watched == Panel1 && type == QEvent::MouseMove) {
        // Moves over a child control that ignores them reach Panel1 too; only those over
        // Panel1 itself count.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (Panel1->childAt(at) == nullptr) {
            Panel1MouseMove();
        }
    } else if (watched == Edit1 && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Edit1KeyPress sets code to 0 to claim the key, and the filter then returns true so
            // the field never sees it; capturing code by reference holds because runCommand runs
            // the body before it returns.
            char code = 13;
            runCommand([this, &code] { Edit1KeyPress(code); });
            return code == 0;
        }
    }
    // Every other event, including keys other than Return and Enter, goes on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SpeedButton1MouseMove() {
    // The session notes that the pointer is over the end button, and the window is drawn at once,
    // outside runCommand.
    session_.pointerOverEndButton();
    draw();
}

void TForm1::Panel1MouseMove() {
    session_.pointerOverPanel();
    draw();
}

void TForm1::EndButtonClick() {
    // close() runs inside runCommand, so errors raised while closing are reported like any other
    // command's.
    close();
}

}  // namespace lumivo
