/*
 * Checks how SettingsFromLocale turns LocaleData into DateTextSettings: it fills empty entries
 * with English fall-backs and keeps only valid eras. It also checks how FixProgramEntries
 * overrides the date and time entries, and how InstallSettingsFromActiveLocale follows LC_ALL for
 * the default settings used by FormatDate and ParseDate.
 */
#include "calendar/date_text_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

TEST(DateTextSettings, FallBacksFillWhatTheLocaleLeavesEmpty) {
    LocaleData partial;
    partial.localeName = "xx";
    // The settings' day arrays start at index 1 with Sunday, so the locale's entry 1 shows up at
    // index 2.
    partial.shortDayNames[1] = "Mo";
    partial.pmMarker = "nachm.";
    // Only the first character of a separator text is kept.
    partial.decimalSeparator = ",;";
    const DateTextSettings s = SettingsFromLocale(partial);
    EXPECT_EQ(s.shortDayNames[1], "Sun");
    EXPECT_EQ(s.shortDayNames[2], "Mo");
    EXPECT_EQ(s.shortDayNames[7], "Sat");
    EXPECT_EQ(s.longDayNames[4], "Wednesday");
    EXPECT_EQ(s.longMonthNames[12], "December");
    EXPECT_EQ(s.amMarker, "am");
    EXPECT_EQ(s.pmMarker, "nachm.");
    EXPECT_EQ(s.decimalSeparator, ',');
    EXPECT_EQ(s.thousandSeparator, ',');
    EXPECT_EQ(s.twoDigitYearWindow, 50);
    EXPECT_FALSE(s.japaneseEra);
    EXPECT_TRUE(s.eras.empty());
}

TEST(DateTextSettings, ErasBecomeDaySerials) {
    LocaleData data;
    data.japanese = true;
    // 30 February is no date, so that era is dropped and two of the three remain.
    data.eras = {{{1989, 1, 8}, "H"}, {{2019, 5, 1}, "R"}, {{2019, 2, 30}, "bad"}};
    const DateTextSettings s = SettingsFromLocale(data);
    ASSERT_EQ(s.eras.size(), 2u);
    EXPECT_EQ(s.eras[0].firstDay, EncodeDay(1989, 1, 8));
    EXPECT_EQ(s.eras[0].firstYear, 1989);
    EXPECT_EQ(s.eras[1].name, "R");
    EXPECT_TRUE(s.japaneseEra);
}

TEST(DateTextSettings, TheProgramFixesFourEntries) {
    DateTextSettings s = SettingsFromLocale(LoadLocaleData("de_DE"));
    EXPECT_EQ(s.dateSeparator, '.');
    // Only the date separator, short date format, time separator and short time format are
    // replaced.
    FixProgramEntries(s);
    EXPECT_EQ(s.dateSeparator, '/');
    EXPECT_EQ(s.shortDateFormat, "yyyy/MM/dd");
    EXPECT_EQ(s.timeSeparator, ':');
    EXPECT_EQ(s.shortTimeFormat, "HH:mm:ss");
    EXPECT_EQ(s.decimalSeparator, ',');  // the locale's own
}

TEST(DateTextSettings, InstalledFromTheActiveLocale) {
    // LC_ALL is saved here and restored at the end, so later tests see the environment unchanged.
    const char* saved = std::getenv("LC_ALL");
    const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;

    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    InstallSettingsFromActiveLocale();
    EXPECT_EQ(FormatDate(LongDatePattern(), EncodeDay(2019, 5, 1)),
              Sjis("2019(令和1)年5月1日(水)"));
    EXPECT_EQ(CurrentDateTextSettings().dateSeparator, '/');
    EXPECT_EQ(ParseDate("2019/5/1"), EncodeDay(2019, 5, 1));

    // Without a locale, or in one without Japanese eras, the date texts are still Japanese; the
    // numbers keep the locale's separators.
    const struct {
        const char* locale;
        char thousands;
    } others[] = {{"C", ','}, {"en_US.UTF-8", ','}, {"ko_KR.UTF-8", ','}, {"de_DE.UTF-8", '.'}};
    // The long date is the same in every locale, while the thousands separator follows the locale.
    for (const auto& other : others) {
        setenv("LC_ALL", other.locale, 1);
        InstallSettingsFromActiveLocale();
        EXPECT_EQ(FormatDate(LongDatePattern(), EncodeDay(2019, 5, 1)),
                  Sjis("2019(令和1)年5月1日(水)"))
            << other.locale;
        EXPECT_EQ(CurrentDateTextSettings().thousandSeparator, other.thousands) << other.locale;
    }

    if (old) {
        setenv("LC_ALL", old->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace lumivo
