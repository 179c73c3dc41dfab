// Peak memory of reading a table file that is one huge line: the reader holds the line being
// read and the rows it fills, so the peak should stay near twice the line (the line, then its
// fields copied into the row), whatever the file's size.
//
// The peak is the process's high-water mark (VmHWM), reset before each read through
// /proc/self/clear_refs; "peak_per_line" is the memory added at the peak divided by the line's
// size.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/read_only_file.h"
#include "table/person_table.h"
#include "table/table_file.h"

namespace {

// /proc/self/status is a few kilobytes.
constexpr std::size_t kMaxStatusBytes = 16 * 1024;

// A value in kB from /proc/self/status ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKb(std::string_view key) {
    lumivo::ReadOnlyFile status("/proc/self/status");
    const std::optional<std::string> text =
        status.isOpen() ? status.readUpTo(kMaxStatusBytes) : std::nullopt;
    if (!text) {
        return -1;
    }
    const std::string wanted = "\n" + std::string(key) + ":";
    const std::size_t at = ("\n" + *text).find(wanted);
    if (at == std::string::npos) {
        return -1;
    }
    return std::strtol(text->c_str() + at + wanted.size() - 1, nullptr, 10);
}

bool ResetPeak() {
    const int refs = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (refs < 0) {
        return false;
    }
    const bool reset = ::write(refs, "5", 1) == 1;
    return (::close(refs) == 0) && reset;
}

// One line of `bytes` bytes, no line break, in a fresh temporary file.
std::filesystem::path OneLineFile(std::size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumivo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    const std::filesystem::path path = std::filesystem::path(pattern) / "one_line.csv";
    std::ofstream out(path, std::ios::binary);
    const std::string block(1u << 20, 'x');
    for (std::size_t written = 0; written < bytes; written += block.size()) {
        out << block;
    }
    return path;
}

void BM_ReadOneLineTable(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::filesystem::path path = OneLineFile(bytes);
    long addedKb = 0;
    for (auto _ : state) {
        if (!ResetPeak()) {
            state.SkipWithError("cannot reset the peak memory (/proc/self/clear_refs)");
            break;
        }
        const long before = StatusKb("VmRSS");
        {
            lumivo::PersonTable table;
            lumivo::ReadTableFile(table, path);
            benchmark::DoNotOptimize(table);
        }
        addedKb = std::max(addedKb, StatusKb("VmHWM") - before);
    }
    std::filesystem::remove_all(path.parent_path());
    state.counters["line_MiB"] = static_cast<double>(bytes >> 20);
    state.counters["peak_added_MiB"] = static_cast<double>(addedKb) / 1024;
    state.counters["peak_per_line"] =
        static_cast<double>(addedKb) * 1024 / static_cast<double>(bytes);
}

BENCHMARK(BM_ReadOneLineTable)->Arg(16)->Arg(256)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
