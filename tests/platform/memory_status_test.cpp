#include "platform/machine/memory_status.h"

#include <sys/sysinfo.h>

#include <gtest/gtest.h>

namespace lumivo {
namespace {

TEST(MemoryStatus, ReportsThisMachinesMemory) {
    const MemoryStatus status = ReadMemoryStatus();
    struct sysinfo info {};
    ASSERT_EQ(::sysinfo(&info), 0);
    const std::uint64_t kernelTotal = std::uint64_t{info.totalram} * info.mem_unit;
    // In bytes, not kilobytes, and never more than the kernel has (a container may show less).
    EXPECT_GE(status.totalBytes, std::uint64_t{64} << 20);
    EXPECT_LE(status.totalBytes, kernelTotal);
    EXPECT_GE(status.loadPercent, 0);
    EXPECT_LE(status.loadPercent, 100);
}

}  // namespace
}  // namespace lumivo
