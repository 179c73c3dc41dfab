// The whole program started from a folder whose name is not UTF-8, with a table file named in
// Shift-JIS bytes: what unpacking a Windows archive on Linux gives.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// Runs program with one argument, both passed as the bytes they are; the exit status, or -1 when
// it did not end within the time limit (it was then killed).
int RunWithArgument(const fs::path& program, const std::string& argument,
                    const fs::path& runtimeFolder) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that could not be opened would show "は開けません" in a message box that nobody
// answers here, and the program would not end.
TEST(ProgramBytes, AShiftJisTableNameOpensFromANonUtf8Folder) {
    const fs::path built = fs::path(LUMIVO_BUILD_DIR) / "lumivo";
    ASSERT_TRUE(fs::exists(built)) << built;
    TempFolder folder;
    const std::string table = "\x83\x65\x81\x5B\x83\x75\x83\x8B";  // テーブル in Shift-JIS
    const fs::path programFolder = folder / table;
    fs::create_directory(programFolder);
    fs::copy_file(built, programFolder / "lumivo");
    // Not ".csv": the program loads it, then ends at once without writing settings.
    const fs::path argument = programFolder / (table + ".txt");
    WriteBytes(argument, Sjis("名前,読み,誕生日,星座\r\nA,a,1990/5/22,\r\n"));

    EXPECT_EQ(RunWithArgument(programFolder / "lumivo", argument.string(), folder.path()), 0);
    EXPECT_FALSE(fs::exists(programFolder / "lumivo.ini"));
}

}  // namespace
}  // namespace lumivo::testing
