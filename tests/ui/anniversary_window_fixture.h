#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_serial.h"
#include "platform/cp932.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_controls.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {

// The anniversary window with Japanese date texts, a fixed today, 2004-10-18, and a temporary
// folder to save into.
class AnniversaryWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override { InstallJapaneseDateTexts(); }

    // main_: the main window of a program in the temporary folder, with this window attached and
    // one person in its table, 太郎くん born 1990/5/22, shown from 2005-01-01; the messages of
    // its start are cleared.
    void StartMainWindow() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        main_ = std::make_unique<TForm1>(dialogs_, folder_ / "lumivo", std::vector<std::string>{});
        main_->attachDialogs(nullptr, nullptr, &form_, nullptr);
        ArrangeState(*main_).StringGrid1.clear();
        ArrangeState(*main_).StringGrid1.setCell(1, PersonTable::kName, Sjis("太郎くん"));
        ArrangeState(*main_).StringGrid1.setCell(1, PersonTable::kBirthday, "1990/5/22");
        ArrangeState(*main_).PersonCount = 1;
        ArrangeState(*main_).CurrentDate = EncodeDay(2005, 1, 1);
        dialogs_.messages.clear();
    }

    FixedToday today_{CivilDate{2004, 10, 18}};
    FakeDialogs dialogs_;
    TForm4 form_{dialogs_};
    TempFolder folder_;
    std::unique_ptr<TForm1> main_;
};

}  // namespace lumivo::testing
