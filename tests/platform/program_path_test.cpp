#include "platform/program/program_path.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

constexpr char kReportTo[] = "LUMIVO_PROGRAM_PATH_REPORT";

// Run by the next test in a copy of this program: writes what ProgramPath says.
TEST(ProgramPathChild, ReportsItsPath) {
    const char* report = std::getenv(kReportTo);
    if (report == nullptr) {
        GTEST_SKIP() << "runs only as the child of NonUtf8FolderIsKeptByteForByte";
    }
    testing::WriteBytes(report, ProgramPath().string());
}

TEST(ProgramPath, IsThisProgram) {
    const std::filesystem::path path = ProgramPath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

// "テーブル" in Shift-JIS: not UTF-8, as a Windows archive unpacked on Linux leaves it.
TEST(ProgramPath, NonUtf8FolderIsKeptByteForByte) {
    testing::TempFolder folder;
    const std::filesystem::path sjisFolder = folder / "\x83\x65\x81\x5B\x83\x75\x83\x8B";
    std::filesystem::create_directory(sjisFolder);
    const std::filesystem::path copy = sjisFolder / "lumivo";
    std::filesystem::copy_file(ProgramPath(), copy);
    const std::filesystem::path report = folder / "report";

    const std::string command = std::string("env ") + kReportTo + "='" + report.string() + "' '" +
                                copy.string() + "' --gtest_filter=ProgramPathChild.* >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testing::ReadBytes(report), copy.string());
}

}  // namespace
}  // namespace lumivo
