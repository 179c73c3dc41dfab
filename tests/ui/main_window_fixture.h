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
#include "platform/files/file_locations.h"
#include "platform/locale/locale_data.h"
#include "platform/text/cp932.h"
#include "table/table_file.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_commands.h"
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
        form_ = std::make_unique<TForm1>(dialogs_, LocateFiles(Program()), arguments);
        return *form_;
    }

    // The window as the user sees it: shown, with its pending layout done.
    TForm1& StartShown() {
        TForm1& form = Start();
        form.show();
        QCoreApplication::processEvents();
        return form;
    }

    // Opens a table file of persons given as {name, reading, birthday, sign} rows, as the user
    // does through 読込み; its errors are reported as the command's.
    void LoadPersons(TForm1& form, std::initializer_list<std::array<const char*, 4>> persons) {
        PersonTable table;
        table.setCell(0, PersonTable::kName, Sjis("名前"));
        int row = 1;
        for (const auto& person : persons) {
            for (int column = 0; column < PersonTable::kColumns; ++column) {
                table.setCell(row, column, Sjis(person[column]));
            }
            ++row;
        }
        const std::filesystem::path file = folder_ / "persons.csv";
        WriteBytes(file, TableFileBytes(table));
        dialogs_.files.push_back(file);
        form.runCommand([&form] { form.Read1Click(); });
    }

    // Opens a table file in the window, as the user does through 読込み.
    void LoadPersonsFrom(const std::filesystem::path& file) {
        dialogs_.files.push_back(file);
        form_->runCommand([this] { form_->Read1Click(); });
    }

    // Runs a command of the window that opens a modal dialog; `act` runs inside it and must close
    // it.
    void RunDialogCommand(void (TForm1::*command)(), const std::function<void(QDialog*)>& act) {
        testing::RunDialogCommand(*form_, command, act);
    }

    static QString U(const char* utf8) { return QString::fromUtf8(utf8); }

    FixedToday today_{CivilDate{2004, 10, 18}};
    TempFolder folder_;
    FakeDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace lumivo::testing
