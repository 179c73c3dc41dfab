#include "platform/memory_status.h"

#include <fstream>
#include <sstream>
#include <string>

namespace lumivo {

MemoryStatus ReadMemoryStatus() {
    std::ifstream meminfo("/proc/meminfo");
    std::uint64_t totalKb = 0;
    std::uint64_t availableKb = 0;
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t value = 0;
        fields >> key >> value;
        if (key == "MemTotal:") {
            totalKb = value;
        } else if (key == "MemAvailable:") {
            availableKb = value;
        }
    }
    MemoryStatus status;
    status.totalBytes = totalKb * 1024;
    if (totalKb > 0 && availableKb <= totalKb) {
        status.loadPercent = static_cast<int>((totalKb - availableKb) * 100 / totalKb);
    }
    return status;
}

}  // namespace lumivo
