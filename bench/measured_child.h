// What the start-up runners share: a monotonic clock, starting the measured command with its
// output sent to /dev/null, and the CPU time wait4 reports for it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <ctime>

extern char** environ;

namespace lumivo::bench {

inline long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// User and system time of a waited-for process (all its threads), in nanoseconds.
inline long long CpuNs(const rusage& usage) {
    const auto ns = [](const timeval& time) {
        return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_usec * 1000LL;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// Starts argv[0] with the arguments that follow it; 0 when it cannot be started.
inline pid_t SpawnQuiet(char** argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : 0;
}

}  // namespace lumivo::bench
