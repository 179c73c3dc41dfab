#include "platform/machine/memory_status.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/read_only_file.h"

namespace lumivo {
namespace {

// /proc/meminfo is a few kilobytes; a bound keeps a strange kernel from making the read large.
constexpr std::size_t kMaxMeminfoBytes = 64 * 1024;

// The number after `key` when the line starts with it.
void ReadField(std::string_view line, std::string_view key, std::uint64_t& value) {
    if (line.substr(0, key.size()) == key) {
        value = std::strtoull(std::string(line.substr(key.size())).c_str(), nullptr, 10);
    }
}

}  // namespace

MemoryStatus ReadMemoryStatus() {
    std::uint64_t totalKb = 0;
    std::uint64_t availableKb = 0;
    ReadOnlyFile meminfo("/proc/meminfo");
    const std::optional<std::string> text =
        meminfo.isOpen() ? meminfo.readUpTo(kMaxMeminfoBytes) : std::nullopt;
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        ReadField(line, "MemTotal:", totalKb);
        ReadField(line, "MemAvailable:", availableKb);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    MemoryStatus status;
    status.totalBytes = totalKb * 1024;
    if (totalKb > 0 && availableKb <= totalKb) {
        status.loadPercent = static_cast<int>((totalKb - availableKb) * 100 / totalKb);
    }
    return status;
}

}  // namespace lumivo
