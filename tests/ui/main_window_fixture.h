#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "calendar/date_text_settings.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/locale_data.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "ui/main/form1.h"

namespace lumivo::testing {

// A main window started from an empty program folder (so it shows the samples) with Japanese
// date texts and a fixed today, 2004-10-18 (a Monday).
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetFixedToday(CivilDate{2004, 10, 18});
        DateTextSettings settings = SettingsFromLocale(LoadLocaleData("ja_JP"));
        FixProgramEntries(settings);
        InstallDateTextSettings(settings);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        form_.reset();
        SetFixedToday(std::nullopt);
        InstallDateTextSettings(SettingsFromLocale(LoadLocaleData("")));
    }

    std::filesystem::path Program() const { return folder_ / "lumivo"; }

    TForm1& Start(QStringList arguments = {}) {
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
        form.StringGrid1.clear();
        form.StringGrid1.setCell(0, PersonTable::kName, Sjis("名前"));
        int row = 1;
        for (const auto& person : persons) {
            for (int column = 0; column < PersonTable::kColumns; ++column) {
                form.StringGrid1.setCell(row, column, Sjis(person[column]));
            }
            ++row;
        }
        form.runCommand([&form] { form.RebuildPersons(); });
    }

    static QString U(const char* utf8) { return QString::fromUtf8(utf8); }

    TempFolder folder_;
    FakeDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace lumivo::testing
