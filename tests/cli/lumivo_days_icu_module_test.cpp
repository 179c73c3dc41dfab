// lumivo-days and the ICU locale module: ICU's libraries are loaded only for a locale outside
// the generated tables, and a program without its module still runs.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/lumivo_days_fixture.h"
#include "tests/support/other_user.h"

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

// The module is loaded only from where no other user could have put it: beside the program in a
// folder of this user's (the positive case) or from the installed folder named when the program
// was built. A copy of the program elsewhere (unpacked under /tmp, say) does not look in the
// library folder seen from its own, and a module beside the program is refused when another
// user owns it or its folder or may write to it. A refused module is not even opened: the
// loader never names it, and the locale counts as no locale.
TEST_F(LumivoDays, TheModuleIsLoadedOnlyFromWhereNoOtherUserCouldPutIt) {
    namespace fs = std::filesystem;
    const fs::path module = LUMIVO_BUILD_DIR "/lumivo-icu-locale.so";
    const bool root = ::geteuid() == 0;
    // Each case: a copy of the program in its own folder, a module placed as the case says.
    const struct {
        const char* what;
        bool loaded;
        bool needsRoot;
        std::function<fs::path(const fs::path& top)> plant;  // returns the planted module
    } cases[] = {
        {"beside the program, in this user's folder", true, false,
         [&](const fs::path& top) {
             fs::copy_file(module, top / "bin" / module.filename());
             return top / "bin" / module.filename();
         }},
        {"in the library folder seen from the program's", false, false,
         [&](const fs::path& top) {
             fs::create_directories(top / "lib" / "lumivo");
             fs::copy_file(module, top / "lib" / "lumivo" / module.filename());
             fs::create_directories(top / LUMIVO_MODULE_DIR);
             fs::copy_file(module, top / LUMIVO_MODULE_DIR / module.filename());
             return top / LUMIVO_MODULE_DIR / module.filename();
         }},
        {"beside the program, writable by others", false, false,
         [&](const fs::path& top) {
             fs::copy_file(module, top / "bin" / module.filename());
             fs::permissions(top / "bin" / module.filename(), fs::perms::others_write,
                             fs::perm_options::add);
             return top / "bin" / module.filename();
         }},
        {"beside the program, in a folder others may write", false, false,
         [&](const fs::path& top) {
             fs::copy_file(module, top / "bin" / module.filename());
             fs::permissions(top / "bin", fs::perms::group_write, fs::perm_options::add);
             return top / "bin" / module.filename();
         }},
        {"beside the program, in a folder another user owns", false, true,
         [&](const fs::path& top) {
             fs::copy_file(module, top / "bin" / module.filename());
             EXPECT_EQ(::chown((top / "bin").c_str(), kNobody, kNobody), 0);
             return top / "bin" / module.filename();
         }},
        {"beside the program in a shared folder, put there by another user", false, true,
         [&](const fs::path& top) {
             const fs::path planted = top / "bin" / module.filename();
             fs::copy_file(module, planted);
             EXPECT_EQ(::chown(planted.c_str(), kNobody, kNobody), 0);
             EXPECT_EQ(::chmod((top / "bin").c_str(), 01777), 0);
             return planted;
         }},
    };
    lang = "de_DE.UTF-8";
    int copy = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) {
            continue;  // another user's files can be made only as root
        }
        const fs::path top = folder / ("copy" + std::to_string(++copy));
        fs::create_directories(top / "bin");
        fs::copy_file(Program(), top / "bin" / "lumivo-days");
        program = (top / "bin" / "lumivo-days").string();
        const fs::path planted = c.plant(top);

        const Outcome run =
            Run({"show", "1990/5/22", "--on", "2004/10/18"}, {"env", "LD_DEBUG=files"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, ShowLines(c.loaded ? "." : ","));
        EXPECT_EQ(run.err.find(planted.string()) != std::string::npos, c.loaded) << run.err;
    }
}

}  // namespace
}  // namespace lumivo::testing
