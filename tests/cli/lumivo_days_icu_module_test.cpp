// lumivo-days and the ICU locale module: ICU's libraries are loaded only for a locale outside
// the generated tables, and a program without its module still runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/lumivo_days_fixture.h"

namespace lumivo::testing {
namespace {

std::string ShowLines(const std::string& thousands) {
    return "今日は 2004(平成16)年10月18日(月) です。\n"
           "1990(平成2)年5月22日(火)\n"
           "午(うま)年の、双子(ふたご)座 です。\n"
           "今日で 5" +
           thousands + "264日め （14才4ヵ月）です。\n";
}

// The dynamic loader says which files it loads (LD_DEBUG=files): ICU's libraries come with
// the module, and only when the locale needs them.
TEST_F(LumivoDays, IcuIsLoadedOnlyForALocaleOutsideTheTables) {
    const struct {
        const char* lang;
        bool icu;
        const char* thousands;
    } cases[] = {
        {"ja_JP.UTF-8", false, ","}, {"C.UTF-8", false, ","},    {"en_US.UTF-8", false, ","},
        {"de_DE.UTF-8", true, "."},  {"ko_KR.UTF-8", true, ","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        lang = c.lang;
        const Outcome run =
            Run({"show", "1990/5/22", "--on", "2004/10/18"}, {"env", "LD_DEBUG=files"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, ShowLines(c.thousands));
        EXPECT_EQ(run.err.find("lumivo-icu-locale.so") != std::string::npos, c.icu);
        EXPECT_EQ(run.err.find("libicuuc.so") != std::string::npos, c.icu);
        EXPECT_EQ(run.err.find("libicui18n.so") != std::string::npos, c.icu);
    }
}

// A program copied without its module still runs and loads no ICU library: a locale outside the
// tables counts as no locale (Japanese date texts, "," for thousands), and a held locale keeps
// its tables even where ICU's tentative era is asked for.
TEST_F(LumivoDays, WithoutItsModuleTheProgramFallsBackToTheTables) {
    const std::filesystem::path alone = folder / "bin" / "lumivo-days";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(Program(), alone);
    program = alone.string();
    const struct {
        const char* lang;
        std::vector<std::string> wrapper;
    } cases[] = {
        {"de_DE.UTF-8", {"env", "LD_DEBUG=files"}},
        {"ko_KR.UTF-8", {"env", "LD_DEBUG=files"}},
        {"ja_JP.UTF-8", {"env", "LD_DEBUG=files", "ICU_ENABLE_TENTATIVE_ERA=true"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang + ShellWords(c.wrapper));
        lang = c.lang;
        const Outcome run = Run({"show", "1990/5/22", "--on", "2004/10/18"}, c.wrapper);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, ShowLines(","));
        EXPECT_EQ(run.err.find("libicuuc.so"), std::string::npos);
    }
}

}  // namespace
}  // namespace lumivo::testing
