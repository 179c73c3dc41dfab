#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "ui/dialogs/person_grid.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {

// Runs a command of the window that opens a modal dialog; `act` runs inside the dialog once it
// shows and must close it.
inline void RunDialogCommand(TForm1& form, void (TForm1::*command)(),
                             const std::function<void(QDialog*)>& act) {
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        ran = true;
        act(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
    form.runCommand([&form, command] { (form.*command)(); });
    EXPECT_TRUE(ran);
}

// Clicks a cell of the birthday settings grid (model coordinates: table row - 1).
inline void ClickCell(PersonGrid* grid, int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Replaces the open editor's text by typing, then leaves the cell with Tab.
inline void TypeIntoOpenEditor(PersonGrid* grid, const char* text) {
    auto* line = qobject_cast<QLineEdit*>(grid->openEditor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Tab);
}

// Edits the first person's name in the birthday settings dialog, as the user does, and confirms
// (accept) or cancels the dialog; either way the table counts as edited.
inline void EditFirstName(TForm1& form, const char* name, bool accept) {
    RunDialogCommand(form, &TForm1::Setting1Click, [&](QDialog* dialog) {
        auto* grid = dialog->findChild<PersonGrid*>(QStringLiteral("StringGrid1"));
        // A click on the cell that is current already opens its editor only after the
        // double-click time: the editor is brought there from another cell.
        ClickCell(grid, 1, 0);
        ClickCell(grid, 0, 0);
        TypeIntoOpenEditor(grid, name);
        const char* button = accept ? "ButtonOk" : "BitBtn1";
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    });
}

// Unsaved edits, the table itself unchanged: an edit in the settings dialog, then Cancel.
inline void LeaveUnsavedEdits(TForm1& form) {
    EditFirstName(form, "cancelled", false);
    ASSERT_TRUE(form.session().Modified());
}

}  // namespace lumivo::testing
