#include "platform/locale/locale_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/locale/held_locales.h"
#include "platform/locale/icu_module/locale_data_icu.h"
#include "platform/locale/locale_data_module.h"
#include "platform/locale/tentative_era.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// Sets the locale variables for one test and puts the old values back afterwards.
class LocaleVariables : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    static void Set(const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleVariables, ActiveLocaleName) {
    const struct {
        const char* all;
        const char* time;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"ja_JP.UTF-8", "en_US.UTF-8", "de_DE", "ja_JP"},
        {nullptr, "en_US.UTF-8", "de_DE", "en_US"},
        {"", "", "de_DE@euro", "de_DE"},
        {nullptr, nullptr, "ja_JP.eucJP@x", "ja_JP"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {"POSIX", "ja_JP", "ja_JP", ""},
        {"C", nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        Set("LC_ALL", c.all);
        Set("LC_TIME", c.time);
        Set("LANG", c.lang);
        EXPECT_EQ(ActiveLocaleName(), c.expected) << c.expected;
    }
}

TEST(LocaleData, Japanese) {
    const LocaleData ja = LoadLocaleData("ja_JP");
    EXPECT_TRUE(ja.japanese);
    const char* shortDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ja.shortDayNames[i], Sjis(shortDays[i])) << i;
    }
    EXPECT_EQ(ja.longDayNames[0], Sjis("日曜日"));
    EXPECT_EQ(ja.longMonthNames[4], Sjis("5月"));
    EXPECT_EQ(ja.amMarker, Sjis("午前"));
    EXPECT_EQ(ja.pmMarker, Sjis("午後"));
    EXPECT_EQ(ja.decimalSeparator, ".");
    EXPECT_EQ(ja.thousandSeparator, ",");
    EXPECT_EQ(ja.dateSeparator, "/");
    EXPECT_EQ(ja.timeSeparator, ":");
    EXPECT_EQ(ja.longDateFormat, Sjis("yyyy\"年\"m\"月\"d\"日\""));
}

TEST(LocaleData, JapaneseErasFromMeijiOn) {
    const LocaleData ja = LoadLocaleData("ja");
    ASSERT_GE(ja.eras.size(), 5u);
    const struct {
        int year, month, day;
        const char* name;
    } expected[] = {
        {1868, 9, 8, "明治"}, {1912, 7, 30, "大正"}, {1926, 12, 25, "昭和"},
        {1989, 1, 8, "平成"}, {2019, 5, 1, "令和"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const EraStart& era = ja.eras[i];
        EXPECT_EQ(era.firstDay.year, expected[i].year) << i;
        EXPECT_EQ(era.firstDay.month, expected[i].month) << i;
        EXPECT_EQ(era.firstDay.day, expected[i].day) << i;
        EXPECT_EQ(era.name, Sjis(expected[i].name)) << i;
    }
}

TEST(LocaleData, OtherLocales) {
    const LocaleData en = LoadLocaleData("en_US");
    EXPECT_FALSE(en.japanese);
    EXPECT_TRUE(en.eras.empty());
    EXPECT_EQ(en.shortDayNames[3], "Wed");
    EXPECT_EQ(en.longMonthNames[0], "January");
    EXPECT_EQ(en.amMarker, "AM");
    EXPECT_EQ(en.shortTimeFormat, "h:nn ampm");

    const LocaleData de = LoadLocaleData("de_DE");
    EXPECT_EQ(de.decimalSeparator, ",");
    EXPECT_EQ(de.thousandSeparator, ".");
    EXPECT_EQ(de.dateSeparator, ".");
    EXPECT_EQ(de.shortDateFormat, "dd.mm.yy");

    // A narrow no-break space has no code page 932 form; it stands as a plain blank.
    EXPECT_EQ(LoadLocaleData("fr_FR").thousandSeparator, " ");
}

TEST(LocaleData, NoLocaleGivesNoData) {
    const LocaleData none = LoadLocaleData("");
    EXPECT_EQ(none.localeName, "");
    EXPECT_FALSE(none.japanese);
    EXPECT_EQ(none.shortDayNames[0], "");
    EXPECT_EQ(none.amMarker, "");
    EXPECT_EQ(none.decimalSeparator, "");
    EXPECT_TRUE(none.eras.empty());
}

// Date texts stand in Japanese sentences: a locale without Japanese eras of its own lends only
// its number separators to the Japanese data; a Japanese locale is left as it is.
TEST(LocaleData, DateTextsAreJapaneseInEveryLocale) {
    const LocaleData ja = LoadLocaleData("ja_JP");
    EXPECT_TRUE(LoadDateTextLocaleData("ja_JP") == ja);
    EXPECT_TRUE(LoadDateTextLocaleData("ja") == LoadLocaleData("ja"));
    const struct {
        const char* locale;
        const char* decimal;
        const char* thousands;
    } cases[] = {
        {"", "", ""},      {"en_US", ".", ","}, {"ko_KR", ".", ","}, {"th_TH", ".", ","},
        {"ar_SA", "", ""}, {"fa_IR", "", ""},   {"he_IL", ".", ","}, {"de_DE", ",", "."},
    };
    for (const auto& c : cases) {
        const LocaleData data = LoadDateTextLocaleData(c.locale);
        EXPECT_EQ(data.shortDayNames, ja.shortDayNames) << c.locale;
        EXPECT_EQ(data.longDayNames, ja.longDayNames) << c.locale;
        EXPECT_EQ(data.eras, ja.eras) << c.locale;
        EXPECT_TRUE(data.japanese) << c.locale;
        EXPECT_EQ(data.decimalSeparator, LoadLocaleData(c.locale).decimalSeparator) << c.locale;
        EXPECT_EQ(data.decimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(data.thousandSeparator, c.thousands) << c.locale;
    }
}

// A locale outside the generated tables comes from ICU through the module the platform layer
// loads at that moment, exactly as ICU's data read directly.
TEST(LocaleData, OtherLocalesComeFromIcuThroughTheModule) {
    for (const char* name : {"de_DE", "ko_KR", "fr_FR", "th_TH", "ar_SA"}) {
        const std::optional<LocaleData> module = LoadLocaleDataThroughIcuModule(name);
        ASSERT_TRUE(module.has_value()) << name;
        const LocaleData icu = LoadLocaleDataFromIcu(name);
        EXPECT_EQ(module->localeName, name);
        EXPECT_EQ(module->longMonthNames, icu.longMonthNames) << name;
        EXPECT_EQ(module->shortDateFormat, icu.shortDateFormat) << name;
        EXPECT_TRUE(*module == icu) << name;
        EXPECT_TRUE(LoadLocaleData(name) == icu) << name;
    }
    const LocaleData de = LoadLocaleDataThroughIcuModule("de_DE").value();
    EXPECT_EQ(de.longDayNames[0], "Sonntag");
    EXPECT_EQ(de.decimalSeparator, ",");
}

// The module is looked for beside the program and in the installed folder named by an absolute
// path: where the program was copied changes only the first place, never the others.
TEST(LocaleData, TheModuleIsLookedForBesideTheProgramAndInTheInstalledFolderOnly) {
    const std::vector<std::filesystem::path> here = IcuLocaleModulePaths("/opt/a/bin/lumivo");
    const std::vector<std::filesystem::path> there = IcuLocaleModulePaths("/tmp/b/bin/lumivo");
    ASSERT_GE(here.size(), 2u);
    EXPECT_EQ(here[0], "/opt/a/bin/lumivo-icu-locale.so");
    EXPECT_EQ(there[0], "/tmp/b/bin/lumivo-icu-locale.so");
    EXPECT_EQ(std::vector(here.begin() + 1, here.end()),
              std::vector(there.begin() + 1, there.end()));
    for (const std::filesystem::path& path : here) {
        EXPECT_TRUE(path.is_absolute()) << path;
        EXPECT_EQ(path.lexically_normal(), path) << path;
    }
    // A program path that is not absolute names no folder.
    EXPECT_EQ(IcuLocaleModulePaths("lumivo").size(), here.size() - 1);
}

// The tables generated at build time hold what ICU gives for their locales, field by field; a
// locale they do not hold, and the tentative era ICU can be asked for, still come from ICU.
TEST_F(LocaleVariables, GeneratedTablesEqualIcu) {
    ASSERT_GE(kHeldLocaleCount, 1);
    EXPECT_STREQ(kHeldLocaleNames[0], "ja_JP");
    for (int i = 0; i < kHeldLocaleCount; ++i) {
        const std::string name = kHeldLocaleNames[i];
        LocaleData held;
        ASSERT_TRUE(LoadHeldLocaleData(name, held)) << name;
        const LocaleData icu = LoadLocaleDataFromIcu(name);
        EXPECT_EQ(held.shortDayNames, icu.shortDayNames) << name;
        EXPECT_EQ(held.longMonthNames, icu.longMonthNames) << name;
        EXPECT_EQ(held.eras, icu.eras) << name;
        EXPECT_TRUE(held == icu) << name;
        EXPECT_TRUE(LoadLocaleData(name) == icu) << name;
    }

    LocaleData untouched;
    EXPECT_FALSE(LoadHeldLocaleData("de_DE", untouched));
    EXPECT_TRUE(untouched == LocaleData{});
    EXPECT_TRUE(LoadLocaleData("de_DE") == LoadLocaleDataFromIcu("de_DE"));
    EXPECT_EQ(LoadLocaleData("de_DE").thousandSeparator, ".");

    Set("ICU_ENABLE_TENTATIVE_ERA", "true");
    EXPECT_TRUE(TentativeEraAsked());
    EXPECT_TRUE(LoadLocaleData("ja_JP") == LoadLocaleDataFromIcu("ja_JP"));
    Set("ICU_ENABLE_TENTATIVE_ERA", nullptr);
}

}  // namespace
}  // namespace lumivo
