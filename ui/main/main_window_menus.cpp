// The menu bar MainMenu1 and the context menu PopupMenu1, both built from one description.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "ui/main/main_window.h"

namespace lumivo {
namespace {

using Command = void (TForm1::*)();

// One entry of the menus. A name of nullptr leaves the entry out of that menu.
struct MenuEntry {
    enum Kind { kSubmenu, kEndOfSubmenu, kCommand, kSeparator } kind;
    const char* barName;  // object name in the menu bar
    const char* barText;
    const char* popName;  // object name in the context menu
    const char* popText;
    Command command = nullptr;
};

// Dialogs opened from the menu bar say so with "..."; the context menu's entries do not, and
// it ends with its own "終了(&E)" at the top level.
const MenuEntry kMenus[] = {
    {MenuEntry::kSubmenu, "File1", "ファイル(&F)", "PopFile1", "ファイル(&F)"},
    {MenuEntry::kCommand, "Read1", "読込み(&R)...", "PopRead1", "読込み(&R)", &TForm1::Read1Click},
    {MenuEntry::kCommand, "Save1", "標準設定として保存(&S)", "PopSave1", "標準設定として保存(&S)",
     &TForm1::Save1Click},
    {MenuEntry::kCommand, "SaveAs1", "名前を付けて保存(&A)...", "PopSaveAs1",
     "名前を付けて保存(&A)", &TForm1::SaveAs1Click},
    {MenuEntry::kSeparator, "", "", "", ""},
    {MenuEntry::kSubmenu, "Shortcut1", "ショートカット(&C)", "PopShortcut1", "ショートカット(&C)"},
    {MenuEntry::kCommand, "Desktop1", "デスクトップ登録(&D)", "PopDesktop1", "デスクトップ登録(&D)",
     &TForm1::DesktopClick},
    {MenuEntry::kCommand, "Startup1", "スタートアップ登録(&S)", "PopStartup1",
     "スタートアップ登録(&S)", &TForm1::StartupClick},
    {MenuEntry::kCommand, "Menu1", "スタートメニュー登録(&M)", "PopMenu1",
     "スタートメニュー登録(&M)", &TForm1::Menu1Click},
    {MenuEntry::kCommand, "Notify1", "記念日の通知(&N)...", "PopNotify1", "記念日の通知(&N)",
     &TForm1::NotifyClick},
    {MenuEntry::kEndOfSubmenu, "", "", "", ""},
    {MenuEntry::kCommand, "End1", "終了(&E)", "PopEnd1", "終了(&E)", &TForm1::EndButtonClick},
    {MenuEntry::kEndOfSubmenu, "", "", "", ""},
    {MenuEntry::kSubmenu, "Option1", "オプション(&O)", "PopOption1", "オプション(&O)"},
    {MenuEntry::kCommand, "Warp1", "日付ワープ(&W)...", "PopWarp1", "日付ワープ(&W)",
     &TForm1::Warp1Click},
    {MenuEntry::kCommand, "Setting1", "誕生日設定(&S)...", "PopSetting1", "誕生日設定(&B)",
     &TForm1::Setting1Click},
    {MenuEntry::kCommand, "Event1", "イベント作成(&E)...", "PopEvent1", "イベント作成(&E)",
     &TForm1::Event1Click},
    {MenuEntry::kEndOfSubmenu, "", "", "", ""},
    {MenuEntry::kSubmenu, "Help1", "ヘルプ(&H)", "PopHelp1", "ヘルプ(&H)"},
    {MenuEntry::kCommand, "ProgramHelp1", "ヘルプ(&H)", "PopProgramHelp1", "ヘルプ(&H)",
     &TForm1::ProgramHelp1Click},
    {MenuEntry::kCommand, "About1", "バージョン情報(&A)", "PopAbout1", "バージョン情報(&A)",
     &TForm1::About1Click},
    {MenuEntry::kEndOfSubmenu, "", "", "", ""},
    {MenuEntry::kSeparator, nullptr, nullptr, "", ""},
    {MenuEntry::kCommand, nullptr, nullptr, "PopEnd2", "終了(&E)", &TForm1::EndButtonClick},
};

}  // namespace

void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // Walks the description once for each menu, keeping the submenus open at each point.
    const auto build = [this](QWidget* root, bool context) {
        std::vector<QWidget*> open{root};
        for (const MenuEntry& entry : kMenus) {
            const char* name = context ? entry.popName : entry.barName;
            const char* text = context ? entry.popText : entry.barText;
            if (name == nullptr) {
                continue;
            }
            QWidget* parent = open.back();
            switch (entry.kind) {
                case MenuEntry::kSubmenu: {
                    auto* menu = new QMenu(QString::fromUtf8(text), parent);
                    menu->setObjectName(QString::fromLatin1(name));
                    parent->addAction(menu->menuAction());
                    open.push_back(menu);
                    break;
                }
                case MenuEntry::kEndOfSubmenu:
                    open.pop_back();
                    break;
                case MenuEntry::kSeparator: {
                    auto* separator = new QAction(parent);
                    separator->setSeparator(true);
                    parent->addAction(separator);
                    break;
                }
                case MenuEntry::kCommand: {
                    auto* action = new QAction(QString::fromUtf8(text), parent);
                    action->setObjectName(QString::fromLatin1(name));
                    parent->addAction(action);
                    const Command command = entry.command;
                    connect(action, &QAction::triggered, this, [this, command] {
                        runCommand([this, command] { (this->*command)(); });
                    });
                    break;
                }
            }
        }
    };
    build(bar, false);
    build(PopupMenu1, true);

    // The window's height is fixed: the menu bar, Panel1 and the border around it.
    const int height = bar->sizeHint().height() + 2 * kBorderWidth + kPanel1Height;
    setMinimumSize(kClientWidth, height);
    setMaximumHeight(height);
    resize(kClientWidth, height);
    move(kDesignLeft, kDesignTop);
}

}  // namespace lumivo
