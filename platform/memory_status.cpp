#include "platform/memory_status.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lumivo {
namespace {

// The number after `key` when the line starts with it. Read with C stdio: a C++ stream would
// set up the standard library's locale machinery, which nothing else at start-up needs.
void ReadField(const char* line, const char* key, std::uint64_t& value) {
    const std::size_t length = std::strlen(key);
    if (std::strncmp(line, key, length) == 0) {
        value = std::strtoull(line + length, nullptr, 10);
    }
}

}  // namespace

MemoryStatus ReadMemoryStatus() {
    std::uint64_t totalKb = 0;
    std::uint64_t availableKb = 0;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> meminfo(std::fopen("/proc/meminfo", "re"),
                                                               &std::fclose);
    char line[256];
    while (meminfo && std::fgets(line, sizeof line, meminfo.get()) != nullptr) {
        ReadField(line, "MemTotal:", totalKb);
        ReadField(line, "MemAvailable:", availableKb);
    }
    MemoryStatus status;
    status.totalBytes = totalKb * 1024;
    if (totalKb > 0 && availableKb <= totalKb) {
        status.loadPercent = static_cast<int>((totalKb - availableKb) * 100 / totalKb);
    }
    return status;
}

}  // namespace lumivo
