#pragma once

#include <cstdint>

namespace lumivo {

struct MemoryStatus {
    std::uint64_t totalBytes = 0;  // total physical memory
    int loadPercent = 0;           // memory in use, 0..100
};

// From the kernel (/proc/meminfo: MemTotal, MemAvailable); zeros when it cannot be read.
MemoryStatus ReadMemoryStatus();

}  // namespace lumivo
