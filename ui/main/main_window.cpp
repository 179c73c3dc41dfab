#include "ui/main/main_window.h"

#include <qdrawutil.h>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <vector>

#include "calendar/date_format.h"
#include "calendar/date_text_settings.h"
#include "calendar/day_number_entry.h"
#include "platform/cp932.h"
#include "platform/qt/design_font.h"
#include "platform/qt/error_reporting.h"
#include "platform/qt/program_icon.h"
#include "platform/qt/text_bridge.h"
#include "table/birthday_check.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/fitted_controls.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/settings_file.h"
#include "ui/main/up_down.h"

namespace lumivo {
namespace {

// A panel with a lowered outer and a raised inner bevel, one pixel each.
class BevelPanel : public QFrame {
  public:
    explicit BevelPanel(QWidget* parent) : QFrame(parent) { setContentsMargins(2, 2, 2, 2); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

const QString& EndCaption() {
    static const QString caption = QStringLiteral("終了(&E)");
    return caption;
}

QFont PixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

TForm1::TForm1(UserDialogs& userDialogs, std::filesystem::path program,
               std::vector<std::string> commandArguments, QWidget* parent)
    : TForm1(userDialogs, LocateFiles(program), std::move(commandArguments), parent) {}

TForm1::TForm1(UserDialogs& userDialogs, FileLocations locations,
               std::vector<std::string> commandArguments, QWidget* parent)
    : QMainWindow(parent),
      locations_(std::move(locations)),
      arguments_(std::move(commandArguments)),
      dialogs_(userDialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(ProgramIcon());  // the dialogs, its children, show it too
    buildControls();
    buildMenus();
    connectCommands();
    runCommand([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::attachDialogs(TForm2* form2, TForm3* form3, TForm4* form4, TAboutBox* aboutBox) {
    Form2 = form2;
    Form3 = form3;
    Form4 = form4;
    AboutBox = aboutBox;
    if (Form4 != nullptr) {
        Form4->setStartFolder(locations_.dialogFolder, locations_.installed);
    }
}

void TForm1::runCommand(const std::function<void()>& body) {
    RunReportingErrors(dialogs_, isVisible() ? this : nullptr, body);
}

void TForm1::buildControls() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(DesignFont(12));
    setBackgroundRole(QPalette::Button);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    Panel1 = new BevelPanel(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(kBorderWidth, kBorderWidth, kPanel1Width, kPanel1Height);
    Panel1->setMouseTracking(true);
    Panel1->installEventFilter(this);

    const auto flatButton = [this](const char* name, QRect geometry, bool bold, const char* hint) {
        auto* button = new FittedButton(Panel1);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(PixelFont(font(), 16, bold));
        button->setGeometry(geometry);
        button->setToolTip(QString::fromUtf8(hint));
        return button;
    };
    SpeedButton2 = flatButton("SpeedButton2", {6, 4, 365, 47}, true, "日付をワープできます");
    SpeedButton3 = flatButton("SpeedButton3", {8, 103, 362, 44}, false, "誕生日を設定できます");
    SpeedButton3->setEnabled(false);
    setSpeedButton3Caption(QString());
    SpeedButton1 = flatButton("SpeedButton1", {8, 288, 362, 44}, false, "終了します");
    SpeedButton1->setMouseTracking(true);
    SpeedButton1->installEventFilter(this);
    setSpeedButton1Caption(QString());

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
        PersonButtons[i] = button;
    }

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
    RadioGroup1->setEnabled(false);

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
    Edit1->installEventFilter(this);

    UpDown1 = new UpDown(Panel2);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(173, 17, 23, 30);
    UpDown1->setCursor(Qt::PointingHandCursor);
    UpDown1->setAccessibleName(QStringLiteral("日数の増減"));
    UpDown1->setAccessibleDescription(QStringLiteral("日数を増減できます"));  // no tooltip
    UpDown1->upArrow()->setAccessibleName(QStringLiteral("日数を増やす"));
    UpDown1->downArrow()->setAccessibleName(QStringLiteral("日数を減らす"));
    UpDown1->setRange(kFirstDayNumber, kLastDayNumber);
    UpDown1->setIncrement(10);
    UpDown1->setBuddy(Edit1);
    UpDown1->setPosition(1);
    UpDown1->setEnabled(false);
    Edit1->setText(QStringLiteral("1"));
    setFieldColour(false);
    Edit1->setEnabled(false);

    Label3 = label(Panel2, "Label3", {200, 11, 150, 40}, PixelFont(font(), 16), Qt::AlignLeft,
                   "日数設定から計算した年令を表示します");
}

// The field's background is the window colour or the button face, and its text the colour the
// palette pairs with that background, so a dark palette reads as well as a light one.
void TForm1::setFieldColour(bool windowColour) {
    fieldInWindowColour_ = windowColour;
    const QPalette& window = QWidget::palette();
    QPalette palette = Edit1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base,
                         window.color(group, windowColour ? QPalette::Base : QPalette::Button));
        palette.setColor(group, QPalette::Text,
                         window.color(group, windowColour ? QPalette::Text : QPalette::ButtonText));
    }
    Edit1->setPalette(palette);
}

// The exit button shows the date of day N or nothing, the birthday button the birthday line or
// nothing; screen readers name them after what they do while they show nothing.
void TForm1::setSpeedButton1Caption(const QString& caption) {
    SpeedButton1->setText(caption);
    SpeedButton1->setAccessibleName(caption.isEmpty() ? QStringLiteral("終了") : QString());
}

void TForm1::setSpeedButton3Caption(const QString& caption) {
    SpeedButton3->setText(caption);
    SpeedButton3->setAccessibleName(caption.isEmpty() ? QStringLiteral("誕生日設定") : QString());
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && Edit1 != nullptr) {
        setFieldColour(fieldInWindowColour_);
    }
}

void TForm1::buildMenus() {
    const auto action = [this](QMenu* menu, const char* name, const char* text) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    const auto submenu = [](QWidget* parentMenu, const char* name, const char* title) {
        auto* menu = new QMenu(QString::fromUtf8(title), parentMenu);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    File1 = submenu(bar, "File1", "ファイル(&F)");
    bar->addMenu(File1);
    Read1 = action(File1, "Read1", "読込み(&R)...");
    Save1 = action(File1, "Save1", "標準設定として保存(&S)");
    SaveAs1 = action(File1, "SaveAs1", "名前を付けて保存(&A)...");
    File1->addSeparator();
    Shortcut1 = submenu(File1, "Shortcut1", "ショートカット(&C)");
    File1->addMenu(Shortcut1);
    Desktop1 = action(Shortcut1, "Desktop1", "デスクトップ登録(&D)");
    Startup1 = action(Shortcut1, "Startup1", "スタートアップ登録(&S)");
    Menu1 = action(Shortcut1, "Menu1", "スタートメニュー登録(&M)");
    Notify1 = action(Shortcut1, "Notify1", "ログイン時に記念日を通知(&N)");
    End1 = action(File1, "End1", "終了(&E)");
    Option1 = submenu(bar, "Option1", "オプション(&O)");
    bar->addMenu(Option1);
    Warp1 = action(Option1, "Warp1", "日付ワープ(&W)...");
    Setting1 = action(Option1, "Setting1", "誕生日設定(&S)...");
    Event1 = action(Option1, "Event1", "イベント作成(&E)...");
    Help1 = submenu(bar, "Help1", "ヘルプ(&H)");
    bar->addMenu(Help1);
    ProgramHelp1 = action(Help1, "ProgramHelp1", "ヘルプ(&H)");
    About1 = action(Help1, "About1", "バージョン情報(&A)");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopFile1 = submenu(PopupMenu1, "PopFile1", "ファイル(&F)");
    PopupMenu1->addMenu(PopFile1);
    PopRead1 = action(PopFile1, "PopRead1", "読込み(&R)");
    PopSave1 = action(PopFile1, "PopSave1", "標準設定として保存(&S)");
    PopSaveAs1 = action(PopFile1, "PopSaveAs1", "名前を付けて保存(&A)");
    PopFile1->addSeparator();
    PopShortcut1 = submenu(PopFile1, "PopShortcut1", "ショートカット(&C)");
    PopFile1->addMenu(PopShortcut1);
    PopDesktop1 = action(PopShortcut1, "PopDesktop1", "デスクトップ登録(&D)");
    PopStartup1 = action(PopShortcut1, "PopStartup1", "スタートアップ登録(&S)");
    PopMenu1 = action(PopShortcut1, "PopMenu1", "スタートメニュー登録(&M)");
    PopNotify1 = action(PopShortcut1, "PopNotify1", "ログイン時に記念日を通知(&N)");
    PopEnd1 = action(PopFile1, "PopEnd1", "終了(&E)");
    PopOption1 = submenu(PopupMenu1, "PopOption1", "オプション(&O)");
    PopupMenu1->addMenu(PopOption1);
    PopWarp1 = action(PopOption1, "PopWarp1", "日付ワープ(&W)");
    PopSetting1 = action(PopOption1, "PopSetting1", "誕生日設定(&B)");
    PopEvent1 = action(PopOption1, "PopEvent1", "イベント作成(&E)");
    PopHelp1 = submenu(PopupMenu1, "PopHelp1", "ヘルプ(&H)");
    PopupMenu1->addMenu(PopHelp1);
    PopProgramHelp1 = action(PopHelp1, "PopProgramHelp1", "ヘルプ(&H)");
    PopAbout1 = action(PopHelp1, "PopAbout1", "バージョン情報(&A)");
    PopupMenu1->addSeparator();
    PopEnd2 = action(PopupMenu1, "PopEnd2", "終了(&E)");

    // The window's height is fixed: the menu bar, Panel1 and the border around it.
    const int height = bar->sizeHint().height() + 2 * kBorderWidth + kPanel1Height;
    setMinimumSize(kClientWidth, height);
    setMaximumHeight(height);
    resize(kClientWidth, height);
    move(kDesignLeft, kDesignTop);
}

void TForm1::connectCommands() {
    using Command = void (TForm1::*)();
    const auto bind = [this](QAction* action, Command command) {
        connect(action, &QAction::triggered, this,
                [this, command] { runCommand([this, command] { (this->*command)(); }); });
    };
    const std::pair<std::vector<QAction*>, Command> commands[] = {
        {{Read1, PopRead1}, &TForm1::Read1Click},
        {{Save1, PopSave1}, &TForm1::Save1Click},
        {{SaveAs1, PopSaveAs1}, &TForm1::SaveAs1Click},
        {{Desktop1, PopDesktop1}, &TForm1::DesktopClick},
        {{Startup1, PopStartup1}, &TForm1::StartupClick},
        {{Menu1, PopMenu1}, &TForm1::Menu1Click},
        {{Notify1, PopNotify1}, &TForm1::NotifyClick},
        {{End1, PopEnd1, PopEnd2}, &TForm1::EndButtonClick},
        {{Warp1, PopWarp1}, &TForm1::Warp1Click},
        {{Setting1, PopSetting1}, &TForm1::Setting1Click},
        {{Event1, PopEvent1}, &TForm1::Event1Click},
        {{ProgramHelp1, PopProgramHelp1}, &TForm1::ProgramHelp1Click},
        {{About1, PopAbout1}, &TForm1::About1Click},
    };
    for (const auto& [actions, command] : commands) {
        for (QAction* action : actions) {
            bind(action, command);
        }
    }

    const auto click = [this](QPushButton* button, Command command) {
        connect(button, &QPushButton::clicked, this,
                [this, command] { runCommand([this, command] { (this->*command)(); }); });
    };
    click(SpeedButton2, &TForm1::Warp1Click);
    click(SpeedButton3, &TForm1::Setting1Click);
    click(SpeedButton1, &TForm1::EndButtonClick);
    for (int i = 1; i <= 5; ++i) {
        QPushButton* button = PersonButtons[i];
        connect(button, &QPushButton::clicked, this,
                [this, button] { runCommand([this, button] { Button1Click(button); }); });
    }
    connect(RadioGroup1, &RadioGroup::clicked, this,
            [this] { runCommand([this] { RadioGroup1Click(); }); });
    connect(UpDown1, &UpDown::clicked, this, [this] { runCommand([this] { UpDown1Click(); }); });
}

void TForm1::FormCreate() {
    setWindowTitle(ToQString(ApplicationTitle()));
    state_.CurrentDate = Today();
    ShowReferenceDate();
    state_.StringGrid1.clear();
    state_.StringGrid2 = SampleTable();
    StartupLoad();
    RebuildPersons();
    state_.Modified = false;
    ReadSettings(*this, locations_);
    setAcceptDrops(true);
}

void TForm1::ShowReferenceDate() {
    SpeedButton2->setText(ToQString(FormatDate(ReferenceDatePattern(), state_.CurrentDate)));
}

void TForm1::RebuildPersons() {
    for (int i = 1; i <= 5; ++i) {
        PersonButtons[i]->hide();
    }
    state_.compactTable([this](const std::string& text) {
        dialogs_.plainMessage(isVisible() ? this : nullptr, text);
    });
    layoutPersonButtons(true);
    resetDisplay();
}

// Lays out buttons 1..PersonCount side by side over the width of Panel1. With validate, each
// birthday is parsed first; a rejected one ends the layout after its own button is shown.
void TForm1::layoutPersonButtons(bool validate) {
    laidOutWidth_ = Panel1->width();
    if (state_.PersonCount <= 0) {
        return;  // a failed start-up load leaves no persons to lay out
    }
    const int left = Button1->x();
    ButtonWidth = (Panel1->width() - left) / state_.PersonCount;
    ButtonX = left;
    static const std::string hintEnding = Sjis("を表示します");
    std::optional<RejectedBirthday> rejected;
    if (validate) {
        rejected = FirstRejectedBirthday(state_.StringGrid1, state_.PersonCount,
                                         BirthdayCheck::kEveryCellAsStored);
    }
    const int last = rejected ? rejected->row : std::min(state_.PersonCount, 5);
    for (int i = 1; i <= last; ++i) {
        QPushButton* button = PersonButtons[i];
        button->setGeometry(ButtonX, button->y(), ButtonWidth, button->height());
        ButtonX += ButtonWidth;
        button->setText(ToQString(state_.StringGrid1.cell(i, PersonTable::kName)));
        button->setToolTip(
            ToQString(state_.StringGrid1.cell(i, PersonTable::kReading) + hintEnding));
        button->show();
    }
    if (rejected) {
        throw rejected->error;
    }
}

void TForm1::resetDisplay() {
    for (QLabel* label : {Label2, Label3, Label1}) {
        label->clear();
    }
    setSpeedButton1Caption(QString());
    setSpeedButton3Caption(QString());
    SpeedButton3->setEnabled(false);
    Edit1->clear();
    setFieldColour(false);
    Edit1->setEnabled(false);
    RadioGroup1->setEnabled(false);
    UpDown1->setEnabled(false);
}

void TForm1::FormResize() {
    Panel2->move((Panel1->width() - Panel2->width()) / 2, Panel2->y());
    layoutPersonButtons(false);
}

// The controls that stretch follow the width of Panel1; Panel1 fills the client area inside
// the border.
void TForm1::layoutPanel1() {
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
    layoutPanel1();
    if (Panel1->width() != laidOutWidth_) {
        laidOutWidth_ = Panel1->width();
        runCommand([this] { FormResize(); });
    }
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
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
            char code = 13;
            runCommand([this, &code] { Edit1KeyPress(code); });
            return code == 0;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SpeedButton1MouseMove() {
    if (SpeedButton1->text().isEmpty()) {
        setSpeedButton1Caption(EndCaption());
    }
}

void TForm1::Panel1MouseMove() {
    if (SpeedButton1->text() == EndCaption()) {
        setSpeedButton1Caption(QString());
    }
}

void TForm1::EndButtonClick() {
    close();
}

}  // namespace lumivo
