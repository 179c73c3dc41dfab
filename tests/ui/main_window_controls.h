/*
 * Finds the main window's widgets and actions by object name for the UI tests. FindControl walks
 * the window's direct children, skips any that are dialogs, and searches each remaining child and
 * its subtree. MainWindowControls resolves a fixed set of controls once in its constructor and
 * keeps raw pointers to objects the window owns, so it must not outlive that window. A name that
 * is not found throws instead of yielding null.
 */
#pragma once

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <array>
#include <stdexcept>
#include <string>

#include "ui/main/main_window.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/up_down.h"

namespace lumivo::testing {

// The main window's own control of that name and kind. The dialogs, children of the window
// too, are not searched: they reuse names such as Panel1 and Edit1.
template <typename T>
T* FindControl(const TForm1& form, const char* name) {
    // Names are compared as Latin-1 QStrings, which fits the ASCII object names used here.
    const QString objectName = QString::fromLatin1(name);
    // children() lists direct children only. Skipping a dialog at this level therefore keeps its
    // whole subtree out of the search.
    for (QObject* child : form.children()) {
        if (qobject_cast<QDialog*>(child) != nullptr) {
            continue;
        }
        // The child itself is checked first because findChild searches only descendants, never the
        // object it is called on.
        if (auto* match = qobject_cast<T*>(child);
            match != nullptr && child->objectName() == objectName) {
            return match;
        }
        // findChild searches the whole subtree. The first match in child order wins, so a
        // duplicate name further on is never reached.
        if (T* found = child->findChild<T*>(objectName)) {
            return found;
        }
    }
    // A control that was renamed or removed fails with its name, not later on a null pointer.
    throw std::logic_error(std::string("the main window has no control ") + name);
}

// The controls the tests drive and read, found by object name as the window names them.
struct MainWindowControls {
    // Each lookup runs in member declaration order, and the first missing name throws out of the
    // constructor. PersonButtons is built from Button1 to Button5, so those fields must stay
    // declared before it.
    explicit MainWindowControls(const TForm1& form)
        : Panel1(FindControl<QFrame>(form, "Panel1")),
          Panel2(FindControl<QFrame>(form, "Panel2")),
          SpeedButton1(FindControl<QPushButton>(form, "SpeedButton1")),
          SpeedButton2(FindControl<QPushButton>(form, "SpeedButton2")),
          SpeedButton3(FindControl<QPushButton>(form, "SpeedButton3")),
          Button1(FindControl<QPushButton>(form, "Button1")),
          Button2(FindControl<QPushButton>(form, "Button2")),
          Button3(FindControl<QPushButton>(form, "Button3")),
          Button4(FindControl<QPushButton>(form, "Button4")),
          Button5(FindControl<QPushButton>(form, "Button5")),
          PersonButtons{nullptr, Button1, Button2, Button3, Button4, Button5},
          Label1(FindControl<QLabel>(form, "Label1")),
          Label2(FindControl<QLabel>(form, "Label2")),
          Label3(FindControl<QLabel>(form, "Label3")),
          RadioGroup1(FindControl<RadioGroup>(form, "RadioGroup1")),
          Edit1(FindControl<NumberField>(form, "Edit1")),
          UpDown1(FindControl<UpDown>(form, "UpDown1")),
          PopupMenu1(FindControl<QMenu>(form, "PopupMenu1")),
          Read1(FindControl<QAction>(form, "Read1")),
          Save1(FindControl<QAction>(form, "Save1")),
          SaveAs1(FindControl<QAction>(form, "SaveAs1")),
          About1(FindControl<QAction>(form, "About1")),
          PopSetting1(FindControl<QAction>(form, "PopSetting1")),
          PopEnd2(FindControl<QAction>(form, "PopEnd2")) {}

    QFrame* Panel1;
    QFrame* Panel2;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton3;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    // Slot 0 is null so that person i maps to index i.
    std::array<QPushButton*, 6> PersonButtons;  // [1]..[5]
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    RadioGroup* RadioGroup1;
    NumberField* Edit1;
    UpDown* UpDown1;
    QMenu* PopupMenu1;
    QAction* Read1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* About1;
    QAction* PopSetting1;
    QAction* PopEnd2;
};

}  // namespace lumivo::testing
