#include <cstdlib>
#include <optional>
#include <string>

#include "tests/ui/main_window_fixture.h"

namespace lumivo::testing {
namespace {

// The window in a locale outside the generated tables: its separators come from ICU, through
// the module the platform layer loads at that moment; the date texts stay Japanese.
TEST_F(MainWindowTest, ALocaleOutsideTheTablesShowsItsOwnThousandsSeparator) {
    const char* saved = std::getenv("LC_ALL");
    const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    InstallSettingsFromActiveLocale();
    if (old) {
        setenv("LC_ALL", old->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }

    TForm1& form = StartShown();
    LoadPersons(form, {{"ゆき", "ゆき", "1990/5/22", ""}});
    const MainWindowControls ui(form);
    ui.Button1->click();
    EXPECT_EQ(ui.SpeedButton2->text(), U("今日は 2004(平成16)年10月18日(月) です。"));
    EXPECT_EQ(ui.Label2->text(), U("今日で 5.264日め （14才4ヵ月）です。"));
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("5.264"));
}

}  // namespace
}  // namespace lumivo::testing
