#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lumivo::testing {

// Drives the program's windows with random input from a fixed sequence number, as a user hammering
// the keyboard and the mouse would: keys (typed text, Japanese text through the input method,
// editing keys, shortcuts, function keys), clicks, double clicks and wheel turns on visible
// controls, context menus, menu commands and a changing clipboard. It acts on whatever the user
// would face: an open popup menu first, then the modal window on top, then the main window.
// Message boxes are answered with a random button or Esc; file dialogs are cancelled or given a
// file in `folder`; any other window is closed once it has taken its share of events. The last
// events are kept, so that a failure can say what led to it.
class RandomInput {
  public:
    RandomInput(unsigned sequence, QMainWindow& main, std::filesystem::path folder)
        : random_(sequence), main_(main), folder_(std::move(folder)) {}

    // Sends mainEvents events to the main window (menu commands included), the windows they
    // open taking eventsPerWindow each; returns once every window the events opened is closed
    // again. start, when given, runs first from the event loop (it may open a modal window).
    void run(int mainEvents, int eventsPerWindow, const std::function<void()>& start = {}) {
        mainEvents_ = mainEvents;
        eventsPerWindow_ = eventsPerWindow;
        ++run_;
        QEventLoop loop;
        done_ = [&loop] { loop.quit(); };
        QTimer::singleShot(0, &main_, [this, start] {
            scheduleTick();
            if (start) {
                start();
            }
        });
        loop.exec();
        ++run_;  // the ticks still queued end here
    }

    // How many events the windows of that class took so far.
    int eventsTakenByAll(const char* className) const {
        const auto found = eventsByClass_.find(className);
        return found == eventsByClass_.end() ? 0 : found->second;
    }

    // The last events, one a line.
    std::string recentEvents() const {
        std::string text;
        for (const std::string& event : recent_) {
            text += event + "\n";
        }
        return text;
    }

  private:
    static constexpr std::size_t kRecentEvents = 30;
    static constexpr int kCloseAttempts = 4;

    // The events a window took since it was shown: a window that hid (or went) starts again.
    int& eventsTakenBy(QWidget* window) {
        std::erase_if(eventsTaken_, [](const auto& entry) {
            return entry.first.isNull() || !entry.first->isVisible();
        });
        for (auto& [taken, count] : eventsTaken_) {
            if (taken == window) {
                return count;
            }
        }
        return eventsTaken_.emplace_back(window, 0).second;
    }

    void note(std::string event) {
        recent_.push_back(std::move(event));
        if (recent_.size() > kRecentEvents) {
            recent_.pop_front();
        }
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T>
    const T& pickOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
    }

    // Each tick schedules the next one first: an event that opens a modal window blocks in its
    // loop, where the next ticks go on.
    void scheduleTick() {
        QTimer::singleShot(0, &main_, [this, run = run_] {
            if (run == run_) {
                tick();
            }
        });
    }

    void tick() {
        // A window that an event in progress acts on takes no second event from a nested turn
        // of the event loop; a window opened meanwhile does.
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* facing = popup ? popup : modal ? modal : &main_;
        if (std::find(acting_.begin(), acting_.end(), facing) != acting_.end()) {
            scheduleTick();
            return;
        }
        acting_.push_back(facing);
        act(popup, modal);
        acting_.pop_back();
    }

    void act(QWidget* popup, QWidget* modal) {
        if (popup != nullptr) {
            scheduleTick();
            answerPopup(popup);
            return;
        }
        if (modal != nullptr) {
            scheduleTick();
            actOnModal(modal);
            return;
        }
        if (!main_.isVisible()) {  // closed by the input: the user starts it again
            note("main window shown again");
            main_.show();
        }
        if (mainEvents_ <= 0) {
            // Ends the run once the loop is back; until then a window that opens meanwhile
            // (a message the opening command shows) is still answered.
            done_();
            scheduleTick();
            return;
        }
        --mainEvents_;
        scheduleTick();
        if (chance(3)) {
            triggerMenuCommand(main_);
        } else {
            sendRandomEvent(&main_);
        }
    }

    void actOnModal(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answerMessage(box);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            answerFileDialog(files);
        } else {
            int& taken = eventsTakenBy(modal);
            if (taken >= eventsPerWindow_) {
                closeWindow(modal, taken - eventsPerWindow_);
            } else if (auto* menuBar = modal->findChild<QMenuBar*>(); menuBar && chance(3)) {
                triggerMenuCommand(*modal);
            } else {
                sendRandomEvent(modal);
            }
            ++taken;
            ++eventsByClass_[modal->metaObject()->className()];
        }
    }

    // Esc, then a click on a button that ends the dialog, then reject(): a window that asks
    // first has its question answered by the following ticks.
    void closeWindow(QWidget* window, int attempt) {
        note("close " + window->objectName().toStdString());
        if (attempt < kCloseAttempts / 2) {
            keyToWindow(window, Qt::Key_Escape, Qt::NoModifier);
        } else if (attempt < kCloseAttempts) {
            window->close();
        } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
        }
    }

    void answerMessage(QMessageBox* box) {
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.isEmpty() || chance(20)) {
            note("message: Esc");
            QTest::keyClick(box, Qt::Key_Escape);
            if (box->isVisible() && !buttons.isEmpty()) {
                buttons.first()->click();  // a box without a cancel button keeps open on Esc
            }
            return;
        }
        QAbstractButton* button = buttons[pick(static_cast<int>(buttons.size()))];
        note("message: " + button->text().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Cancelled, or (one in three) given a new or existing file of the folder.
    void answerFileDialog(QFileDialog* dialog) {
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog) ||
                    QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        if (!chance(33)) {
            note("file dialog: cancel");
            dialog->reject();
            return;
        }
        std::filesystem::path chosen;
        if (dialog->acceptMode() == QFileDialog::AcceptSave) {
            chosen = folder_ / ("chosen-" + std::to_string(pick(4)) + "." +
                                dialog->defaultSuffix().toStdString());
        } else {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
                files.push_back(entry.path());
            }
            if (files.empty()) {
                dialog->reject();
                return;
            }
            chosen = pickOf(files);
        }
        note("file dialog: " + chosen.filename().string());
        dialog->selectFile(QString::fromStdString(chosen.string()));
        static_cast<QDialog*>(dialog)->accept();  // as its accepting button does
    }

    void answerPopup(QWidget* popup) {
        const int what = pick(10);
        if (what < 4) {
            note("popup: Esc");
            QTest::keyClick(popup, Qt::Key_Escape);
        } else if (what < 8) {
            const int downs = pick(6);
            note("popup: Down x" + std::to_string(downs) + ", Enter");
            for (int i = 0; i < downs; ++i) {
                QTest::keyClick(popup, Qt::Key_Down);
            }
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            const QPoint at(pick(popup->width()), pick(popup->height()));
            note("popup: click");
            QTest::mouseClick(popup, Qt::LeftButton, {}, at);
        }
        if (QApplication::activePopupWidget() == popup && chance(50)) {
            popup->close();
        }
    }

    // The window whose menus hold the action (menus are windows of their own, passed over).
    static QWidget* WindowOfMenus(const QAction* action) {
        for (QObject* owner = action->parent(); owner != nullptr; owner = owner->parent()) {
            auto* widget = qobject_cast<QWidget*>(owner);
            if (widget != nullptr && widget->isWindow() &&
                qobject_cast<QMenu*>(widget) == nullptr) {
                return widget;
            }
        }
        return nullptr;
    }

    // A command of the window's menus (not of the windows it owns).
    void triggerMenuCommand(QWidget& window) {
        std::vector<QAction*> commands;
        for (QAction* action : window.findChildren<QAction*>()) {
            if (!action->isSeparator() && action->menu() == nullptr && action->isEnabled() &&
                !action->objectName().isEmpty() && WindowOfMenus(action) == &window) {
                commands.push_back(action);
            }
        }
        if (commands.empty()) {
            return;
        }
        QAction* action = pickOf(commands);
        note("menu " + action->objectName().toStdString());
        action->trigger();
    }

    // The visible controls of the window itself (not of the windows it owns).
    std::vector<QWidget*> visibleControls(QWidget* window) {
        std::vector<QWidget*> controls{window};
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (child->window() == window && child->isVisible() && child->width() > 0 &&
                child->height() > 0) {
                controls.push_back(child);
            }
        }
        return controls;
    }

    void sendRandomEvent(QWidget* window) {
        const int what = pick(100);
        if (what < 45) {
            sendRandomKey(window);
        } else if (what < 55) {
            sendInputMethodText(window);
        } else if (what < 80) {
            clickRandomControl(window);
        } else if (what < 88) {
            turnWheel(window);
        } else if (what < 93) {
            openContextMenu(window);
        } else {
            changeClipboard();
        }
    }

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };

    void sendRandomKey(QWidget* window) {
        static const std::vector<Key> kKeys = {
            {Qt::Key_Return, Qt::NoModifier, "Enter"},
            {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
            {Qt::Key_Escape, Qt::NoModifier, "Esc"},
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},
            {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
            {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
            {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Delete, Qt::NoModifier, "Delete"},
            {Qt::Key_Space, Qt::NoModifier, "Space"},
            {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
            {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
            {Qt::Key_F1, Qt::NoModifier, "F1"},
            {Qt::Key_F2, Qt::NoModifier, "F2"},
            {Qt::Key_F4, Qt::NoModifier, "F4"},
            {Qt::Key_F10, Qt::NoModifier, "F10"},
            {Qt::Key_F, Qt::AltModifier, "Alt+F"},
            {Qt::Key_O, Qt::AltModifier, "Alt+O"},
            {Qt::Key_E, Qt::AltModifier, "Alt+E"},
            {Qt::Key_R, Qt::AltModifier, "Alt+R"},
        };
        if (chance(50)) {
            // Typed characters: digits most, as the day field and the dates take them.
            static const std::string kChars = "0123456789012345678901234567890/-,. azAZ\"";
            const char c = kChars[static_cast<std::size_t>(pick(static_cast<int>(kChars.size())))];
            note(std::string("key '") + c + "'");
            keyToWindow(window, c);
            return;
        }
        const Key& key = pickOf(kKeys);
        note(std::string("key ") + key.name);
        keyToWindow(window, key.key, key.modifiers);
    }

    // To the window's focus control, through the shortcut map first as a real key goes.
    static QWidget* KeyTarget(QWidget* window) {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus->window() == window ? focus : window;
    }
    static void keyToWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(KeyTarget(window), key, modifiers);
    }
    static void keyToWindow(QWidget* window, char c) { QTest::keyClick(KeyTarget(window), c); }

    // Japanese text committed by an input method, sometimes after a composition: kana, kanji,
    // characters without a Shift-JIS form, a line break, a long run.
    void sendInputMethodText(QWidget* window) {
        static const std::vector<QString> kTexts = {
            QStringLiteral("ゆう"),
            QStringLiteral("健太"),
            QStringLiteral("１９９０／５／２２"),
            QStringLiteral("〜−‖"),
            QStringLiteral("𠮷野家"),
            QStringLiteral("ｱｲｳ"),
            QStringLiteral("😀"),
            QStringLiteral("a\nb,\"c\""),
            QStringLiteral("平成2年5月22日"),
            QString(300, QChar(0x3042)),
        };
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || target->window() != window) {
            target = window;
        }
        const QString& text = pickOf(kTexts);
        note("input method: " + text.left(12).toStdString());
        if (chance(50)) {
            QInputMethodEvent composing(text, {});
            QApplication::sendEvent(target, &composing);
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(target, &commit);
    }

    void clickRandomControl(QWidget* window) {
        QWidget* control = pickOf(visibleControls(window));
        const QPoint at(pick(control->width()), pick(control->height()));
        static const std::vector<Qt::MouseButton> kButtons = {
            Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const Qt::MouseButton button = pickOf(kButtons);
        const std::string name = control->metaObject()->className() + std::string(" ") +
                                 control->objectName().toStdString();
        if (chance(15)) {
            note("double click " + name);
            QTest::mouseDClick(control, button, {}, at);
        } else {
            note("click " + name + " button " + std::to_string(button));
            QTest::mouseClick(control, button, {}, at);
        }
    }

    void turnWheel(QWidget* window) {
        QWidget* control = pickOf(visibleControls(window));
        const QPointF at(pick(control->width()), pick(control->height()));
        const int steps = pick(7) - 3;
        note("wheel " + std::to_string(steps) + " on " + control->objectName().toStdString());
        QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
    }

    void openContextMenu(QWidget* window) {
        QWidget* control = pickOf(visibleControls(window));
        const QPoint at(pick(control->width()), pick(control->height()));
        note("context menu on " + control->objectName().toStdString());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &event);
    }

    // Text, lines of a table, nothing at all, or data that is no text.
    void changeClipboard() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        switch (pick(4)) {
            case 0:
                note("clipboard: cleared");
                clipboard->clear();
                break;
            case 1:
                note("clipboard: text");
                clipboard->setText(QStringLiteral("健太,けんた,1990/5/22,牡牛座\n32767"));
                break;
            case 2: {
                note("clipboard: an image");
                auto* data = new QMimeData;
                data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
                clipboard->setMimeData(data);
                break;
            }
            default:
                note("clipboard: digits");
                clipboard->setText(QString::number(pick(40000)));
                break;
        }
    }

    std::mt19937 random_;
    QMainWindow& main_;
    std::filesystem::path folder_;
    int run_ = 0;  // which run a tick belongs to
    int mainEvents_ = 0;
    int eventsPerWindow_ = 0;
    std::function<void()> done_;
    std::vector<std::pair<QPointer<QWidget>, int>> eventsTaken_;
    std::map<std::string, int> eventsByClass_;
    std::deque<std::string> recent_;
    std::vector<QWidget*> acting_;  // the windows that events in progress act on
};

}  // namespace lumivo::testing
