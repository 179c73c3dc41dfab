// Runs one command to its end and prints its wall time and CPU time (user + system) in
// nanoseconds and its peak resident memory in KiB. CPU time and peak come from wait4. A process
// keeps the peak of the memory it had before exec, so the command is started from this small
// program rather than from a larger parent such as python.
// Usage: run_measured PROGRAM [ARGUMENT...]   (the command's output goes to /dev/null)
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

#include "bench/measured_child.h"

int main(int argc, char** argv) {
    using namespace lumivo::bench;
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_measured PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const long long start = NowNs();
    const pid_t child = SpawnQuiet(argv + 1);
    if (child == 0) {
        std::fprintf(stderr, "run_measured: cannot start %s\n", argv[1]);
        return 2;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return 2;
    }
    const long long elapsed = NowNs() - start;
    std::printf("%lld %lld %ld\n", elapsed, CpuNs(usage), usage.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "run_measured: %s ended with status %d\n", argv[1], status);
        return 1;
    }
    return 0;
}
