/*
 * Tests WarpPresetDate, which moves today to the next new year or one or ten years on, or keeps
 * it. It also tests IsWarped, which tells whether a serial falls on a whole day other than today.
 * A 29 February target in a common year becomes 1 March, and a target after 9999 fails with the
 * date-encoding error.
 */
#include "calendar/date_warp.h"

#include <gtest/gtest.h>

#include "platform/program/app_error.h"

namespace lumivo {
namespace {

// Builds the serial through EncodeDay, so an impossible date throws.
DaySerial Day(CivilDate date) {
    return EncodeDay(date.year, date.month, date.day);
}

TEST(DateWarp, PresetsCountFromToday) {
    const struct {
        CivilDate today;
        WarpPreset preset;
        CivilDate expected;
    } cases[] = {
        {{2005, 1, 1}, WarpPreset::kNextNewYear, {2006, 1, 1}},
        {{2004, 12, 31}, WarpPreset::kNextNewYear, {2005, 1, 1}},
        {{2004, 10, 18}, WarpPreset::kOneYearLater, {2005, 10, 18}},
        {{2004, 10, 18}, WarpPreset::kTenYearsLater, {2014, 10, 18}},
        {{2004, 10, 18}, WarpPreset::kToday, {2004, 10, 18}},
        // 29 February steps to 1 March where the later year has none, and stays where it has.
        {{2004, 2, 29}, WarpPreset::kOneYearLater, {2005, 3, 1}},
        {{2004, 2, 29}, WarpPreset::kTenYearsLater, {2014, 3, 1}},
        {{2008, 2, 29}, WarpPreset::kTenYearsLater, {2018, 3, 1}},
        {{2012, 2, 29}, WarpPreset::kOneYearLater, {2013, 3, 1}},
        {{2012, 2, 29}, WarpPreset::kTenYearsLater, {2022, 3, 1}},
        {{2092, 2, 29}, WarpPreset::kTenYearsLater, {2102, 3, 1}},
        {{1996, 2, 29}, WarpPreset::kTenYearsLater, {2006, 3, 1}},
        {{2086, 2, 28}, WarpPreset::kTenYearsLater, {2096, 2, 28}},
        {{9998, 12, 31}, WarpPreset::kOneYearLater, {9999, 12, 31}},
    };
    // 2092 plus ten is 2102, a century year with no leap day. 2086 plus ten keeps 28 February as
    // it is.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeDay(WarpPresetDate(c.preset, Day(c.today))), c.expected)
            << c.today.year << "-" << c.today.month << "-" << c.today.day << " preset "
            << static_cast<int>(c.preset);
    }
}

TEST(DateWarp, PresetPastTheLastYearFailsAsAnEncoding) {
    const struct {
        CivilDate today;
        WarpPreset preset;
    } cases[] = {
        {{9999, 6, 1}, WarpPreset::kNextNewYear},
        {{9999, 6, 1}, WarpPreset::kOneYearLater},
        {{9990, 12, 31}, WarpPreset::kTenYearsLater},
        {{9996, 2, 29}, WarpPreset::kTenYearsLater},  // the 1 March fall-back fails as well
    };
    for (const auto& c : cases) {
        try {
            WarpPresetDate(c.preset, Day(c.today));
            ADD_FAILURE() << "no error for year " << c.today.year;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.message(), "Invalid argument to date encode");
        }
    }
    // kToday moves nothing, so even the last encodable day works.
    EXPECT_EQ(DecodeDay(WarpPresetDate(WarpPreset::kToday, Day({9999, 12, 31}))),
              (CivilDate{9999, 12, 31}));
}

// Both serials are truncated toward zero before they are compared, so only their whole days
// matter.
TEST(DateWarp, WarpedMeansAnotherWholeDay) {
    const DaySerial today = Day({2004, 10, 18});
    EXPECT_FALSE(IsWarped(today, today));
    EXPECT_FALSE(IsWarped(today + 0.75, today));  // a time of day is no warp
    EXPECT_TRUE(IsWarped(today + 1, today));
    EXPECT_TRUE(IsWarped(today - 1, today));
    EXPECT_TRUE(IsWarped(today - 0.25, today));  // the evening before is the day before
    // Whole days are truncated toward zero: half a day either side of day 0 is day 0.
    EXPECT_FALSE(IsWarped(-0.5, 0));
    EXPECT_FALSE(IsWarped(0.5, 0));
    EXPECT_TRUE(IsWarped(-1.0, 0));
}

}  // namespace
}  // namespace lumivo
