#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace lumivo::testing {

// The unprivileged user the tests act as when they run as root (root may write any file).
constexpr uid_t kNobody = 65534;

// Runs check as an unprivileged user and returns its result: in a child process that gives up
// root when the tests run as root, directly otherwise. folder is handed to that user first.
inline bool AsUnprivilegedUser(const std::filesystem::path& folder,
                               const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) {
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace lumivo::testing
