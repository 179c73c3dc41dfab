#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_serial.h"
#include "platform/files/file_locations.h"
#include "platform/text/cp932.h"
#include "session/anniversary_document.h"
#include "table/table_file.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_commands.h"
#include "tests/ui/main_window_controls.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/dialogs/date_warp_dialog.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {

// The anniversary window's controls, found by name.
inline QPlainTextEdit* MemoOf(const QWidget& window) {
    return window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}
inline QAction* ActionOf(const QWidget& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}
inline QMenu* MenuOf(const QWidget& window, const char* name) {
    return window.findChild<QMenu*>(QString::fromLatin1(name));
}

// The anniversary window with Japanese date texts, a fixed today, 2004-10-18, and a temporary
// folder to save into.
class AnniversaryWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override { InstallJapaneseDateTexts(); }

    // main_: the main window of a program in the temporary folder, started with a table file
    // lumivo.csv (kept in a folder of its own) holding one person, 太郎くん born 1990/5/22, and
    // the reference date warped to 2005-01-01; the messages of its start are cleared.
    void StartMainWindow(const char* birthday = "1990/5/22") {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        PersonTable table;
        table.setCell(0, PersonTable::kName, Sjis("名前"));
        table.setCell(1, PersonTable::kName, Sjis("太郎くん"));
        table.setCell(1, PersonTable::kBirthday, birthday);
        WriteBytes(tables_ / "lumivo.csv", TableFileBytes(table));
        main_ =
            std::make_unique<TForm1>(dialogs_, LocateFiles(folder_ / "lumivo"),
                                     std::vector<std::string>{(tables_ / "lumivo.csv").string()});
        RunDialogCommand(*main_, &TForm1::Warp1Click, [](QDialog* dialog) {
            qobject_cast<TForm3*>(dialog)->setPickerDate(EncodeDay(2005, 1, 1));
            dialog->accept();
        });
        dialogs_.messages.clear();
    }

    // Opens the anniversary window from the main window's menu and runs inWindow there, then
    // closes it without saving: an edited text is closed with No, and the close question is
    // left out of what dialogs_ recorded. Nothing runs when the window does not open.
    void InAnniversaryWindow(const std::function<void(TForm4&)>& inWindow) {
        QTimer::singleShot(0, main_.get(), [this, inWindow] {
            auto* window = qobject_cast<TForm4*>(QApplication::activeModalWidget());
            if (window == nullptr) {
                return;
            }
            inWindow(*window);
            if (window->isVisible()) {
                const std::size_t shown = dialogs_.messages.size();
                if (main_->session().anniversaries().modified()) {
                    dialogs_.answers.push_front(Answer::No);
                }
                window->close();
                dialogs_.messages.resize(shown);
            }
        });
        FindControl<QAction>(*main_, "Event1")->trigger();
        QCoreApplication::processEvents();
    }

    FixedToday today_{CivilDate{2004, 10, 18}};
    FakeDialogs dialogs_;
    // A window of its own, without a main window: saves start in /opt/lumivo.
    AnniversaryDocument document_{"/opt/lumivo", false};
    TForm4 form_{dialogs_, document_};
    TempFolder folder_;
    TempFolder tables_;
    std::unique_ptr<TForm1> main_;
};

}  // namespace lumivo::testing
