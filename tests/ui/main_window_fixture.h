#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "calendar/date_text_settings.h"
#include "platform/cp932.h"
#include "platform/locale_data.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_controls.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {

// A main window started from an empty program folder (so it shows the samples) with Japanese
// date texts and a fixed today, 2004-10-18 (a Monday).
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallJapaneseDateTexts();
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        form_.reset();
        InstallDateTextSettings(SettingsFromLocale(LoadLocaleData("")));
    }

    std::filesystem::path Program() const { return folder_ / "lumivo"; }

    TForm1& Start(std::vector<std::string> arguments = {}) {
        form_ = std::make_unique<TForm1>(dialogs_, Program(), arguments);
        return *form_;
    }

    // The window as the user sees it: shown, with its pending layout done.
    TForm1& StartShown() {
        TForm1& form = Start();
        form.show();
        QCoreApplication::processEvents();
        return form;
    }

    // Replaces the working table by persons given as {name, reading, birthday, sign} rows and
    // lays them out as a reload does.
    void LoadPersons(TForm1& form, std::initializer_list<std::array<const char*, 4>> persons) {
        ArrangeState(form).StringGrid1.clear();
        ArrangeState(form).StringGrid1.setCell(0, PersonTable::kName, Sjis("名前"));
        int row = 1;
        for (const auto& person : persons) {
            for (int column = 0; column < PersonTable::kColumns; ++column) {
                ArrangeState(form).StringGrid1.setCell(row, column, Sjis(person[column]));
            }
            ++row;
        }
        form.runCommand([&form] { form.RebuildPersons(); });
    }

    // Runs a command of the window that opens `dialog` modally; `act` runs inside the dialog and
    // must close it.
    void RunDialogCommand(QDialog* dialog, void (TForm1::*command)(),
                          const std::function<void()>& act) {
        bool ran = false;
        QTimer::singleShot(0, dialog, [&] {
            ran = true;
            act();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        });
        form_->runCommand([this, command] { (form_.get()->*command)(); });
        EXPECT_TRUE(ran);
    }

    static QString U(const char* utf8) { return QString::fromUtf8(utf8); }

    FixedToday today_{CivilDate{2004, 10, 18}};
    TempFolder folder_;
    FakeDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace lumivo::testing
