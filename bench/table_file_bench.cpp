// Reading a table from a six-line file and from a 100 MB file with the same first six lines:
// the reader stops after the lines it uses, so both should cost about the same.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/cp932.h"
#include "table/person_table.h"
#include "table/table_file.h"

namespace {

constexpr std::size_t kBigFileBytes = 100u << 20;

class BenchFiles {
  public:
    BenchFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumivo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        folder_ = pattern;
        const std::string table = lumivo::Sjis(
            "名前,ヒント表示,誕生日,星座\r\n"
            "太郎くん,たろうくん,1993/5/22,\" \"\r\n"
            "次郎くん,じろうくん,1996/5/4,\" \"\r\n"
            "花子ちゃん,はなこちゃん,1998/12/25,\" \"\r\n"
            ",,,\r\n,,,\r\n");
        write(small(), table, 0);
        write(big(), table, kBigFileBytes);
    }
    ~BenchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path small() const { return folder_ / "six_lines.csv"; }
    std::filesystem::path big() const { return folder_ / "hundred_mb.csv"; }

  private:
    // The table, then more person lines until the file holds at least `size` bytes.
    static void write(const std::filesystem::path& path, const std::string& table,
                      std::size_t size) {
        std::ofstream out(path, std::ios::binary);
        out << table;
        std::string block;
        while (block.size() < (1u << 20)) {
            block += "extra,person,2000/1/1,\r\n";
        }
        for (std::size_t written = table.size(); written < size; written += block.size()) {
            out << block;
        }
    }

    std::filesystem::path folder_;
};

const BenchFiles& Files() {
    static const BenchFiles files;
    return files;
}

void ReadTable(benchmark::State& state, const std::filesystem::path& path) {
    for (auto _ : state) {
        lumivo::PersonTable table;
        lumivo::ReadTableFile(table, path);
        benchmark::DoNotOptimize(table);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1u << 20);
}

void BM_ReadTableFile_SixLineFile(benchmark::State& state) {
    ReadTable(state, Files().small());
}
void BM_ReadTableFile_100MBFile(benchmark::State& state) {
    ReadTable(state, Files().big());
}

BENCHMARK(BM_ReadTableFile_SixLineFile);
BENCHMARK(BM_ReadTableFile_100MBFile);

}  // namespace
