// LUMIVO_TODAY that names no date is an error of every command that counts days.
#include "tests/cli/lumivo_days_fixture.h"

namespace lumivo::testing {
namespace {

TEST_F(LumivoDays, AnInvalidTodayIsRefusedInJapaneseButHelpAndVersionAnswer) {
    // 2004-02-30 has the YYYY-MM-DD shape but is no real day, while "garbage" has no shape at all,
    // so both kinds of bad value are checked.
    for (const char* value : {"2004-02-30", "garbage"}) {
        SCOPED_TRACE(value);
        const std::vector<std::string> env = {"env", std::string("LUMIVO_TODAY=") + value};

        const Outcome shown = Run({"show", "1990-05-22"}, env);

        EXPECT_EQ(shown.status, 1);
        EXPECT_EQ(shown.out, "");
        // The message quotes the value exactly as given.
        EXPECT_EQ(shown.err, std::string("lumivo-days: 環境変数 LUMIVO_TODAY の値 \"") + value +
                                 "\" は日付ではありません。YYYY-MM-DD の形 (0001-01-01 から "
                                 "9999-12-31 まで) で指定して下さい。\n");
        EXPECT_EQ(Run({"events", "-"}, env).status, 1);
        // --version and help answer with status 0 even though the value is bad.
        EXPECT_EQ(Run({"--version"}, env).status, 0);
        EXPECT_EQ(Run({"help"}, env).status, 0);
    }
}

}  // namespace
}  // namespace lumivo::testing
