/*
 * Tests the clock's fixed-date hooks. FixTodayFromEnvironment accepts only a real YYYY-MM-DD date
 * from LUMIVO_TODAY, and otherwise leaves the fixed date as it was and gives a message.
 * MillisecondsToNextDay counts from a fixed moment, from noon when only a date is fixed, or from
 * the real clock.
 */
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace lumivo {
namespace {

// LUMIVO_TODAY as the programs read it at start; the variable and the clock are restored after.
class TodayVariableTest : public ::testing::Test {
  protected:
    // Later tests must not inherit the variable or a fixed date, so both are cleared after each
    // test.
    void TearDown() override {
        ::unsetenv("LUMIVO_TODAY");
        SetFixedToday(std::nullopt);
    }
};

TEST_F(TodayVariableTest, OnlyARealDateInIsoFormSetsTheClock) {
    const CivilDate kBefore{2000, 1, 1};
    const struct {
        const char* value;
        std::optional<CivilDate> date;  // none: refused
    } cases[] = {
        {"2004-10-18", CivilDate{2004, 10, 18}},
        {"0001-01-01", CivilDate{1, 1, 1}},
        {"9999-12-31", CivilDate{9999, 12, 31}},
        {"2004-02-29", CivilDate{2004, 2, 29}},
        {"2005-02-29", {}},
        {"2004-02-30", {}},
        {"2004-13-01", {}},
        {"0000-01-01", {}},
        {"2004-10-18x", {}},
        {"2004-1-18", {}},
        {"2004/10/18", {}},
        {" 2004-10-18", {}},
        {"-004-10-18", {}},
        {"abc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A known date is fixed first, so a refused value can be seen to leave it unchanged.
        SetFixedToday(kBefore);
        ::setenv("LUMIVO_TODAY", c.value, 1);

        // Returns true only when the value was accepted as a date.
        EXPECT_EQ(FixTodayFromEnvironment(), c.date.has_value());

        EXPECT_EQ(LocalToday(), c.date.value_or(kBefore));
        if (!c.date) {
            // The message quotes the refused value as it was given, with the accepted form and
            // range.
            EXPECT_EQ(InvalidTodayMessage(),
                      std::string("環境変数 LUMIVO_TODAY の値 \"") + c.value +
                          "\" は日付ではありません。YYYY-MM-DD の形 (0001-01-01 から "
                          "9999-12-31 まで) で指定して下さい。");
        }
    }
}

TEST_F(TodayVariableTest, UnsetOrEmptyLeavesTheClockAlone) {
    SetFixedToday(CivilDate{2000, 1, 1});
    // Both the unset and the empty variable report success and keep the earlier fixed date.
    EXPECT_TRUE(FixTodayFromEnvironment());
    ::setenv("LUMIVO_TODAY", "", 1);
    EXPECT_TRUE(FixTodayFromEnvironment());
    EXPECT_EQ(LocalToday(), (CivilDate{2000, 1, 1}));
}

TEST(Clock, CountsTheMillisecondsToTheComingMidnight) {
    // 86,399,900 ms into 17 October is 100 ms short of 86,400,000, the length of a day.
    SetFixedMoment(LocalMoment{{2004, 10, 17}, 86'399'900});
    EXPECT_EQ(MillisecondsToNextDay(), 100);
    SetFixedMoment(LocalMoment{{2004, 10, 18}, 0});
    EXPECT_EQ(LocalToday(), (CivilDate{2004, 10, 18}));
    EXPECT_EQ(MillisecondsToNextDay(), 86'400'000);
    SetFixedToday(CivilDate{2004, 10, 18});
    // A fixed date alone counts as noon, so half a day, 43,200,000 ms, is left.
    EXPECT_EQ(MillisecondsToNextDay(), 43'200'000) << "a date stands at noon";
    SetFixedToday(std::nullopt);
    // On the real clock only the range can be checked: more than 0 ms and at most one whole day.
    const std::int64_t toMidnight = MillisecondsToNextDay();
    EXPECT_GE(toMidnight, 1);
    EXPECT_LE(toMidnight, 86'400'000);
}

}  // namespace
}  // namespace lumivo
