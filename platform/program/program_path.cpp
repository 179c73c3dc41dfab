/*
 * Finds the running program's full path: the /proc/self/exe link, stripped of the kernel's "
 * (deleted)" mark, when it is absolute; otherwise argv0 resolved by realpath when it holds a
 * slash; empty when both fail.
 */
#include "platform/program/program_path.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace lumivo {
namespace {

// The kernel marks a program file that was removed or replaced while running.
constexpr std::string_view kDeletedMark = " (deleted)";

std::string LinkTarget(const char* link) {
    std::string target(PATH_MAX, '\0');
    for (;;) {
        // readlink writes no terminating null and truncates silently, so a result that fills the
        // buffer may be cut: the buffer then doubles and the read repeats.
        const ssize_t n = ::readlink(link, target.data(), target.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

std::filesystem::path FromArgument(std::string_view argv0) {
    if (argv0.find('/') == std::string_view::npos) {
        return {};  // found through PATH: the folder is unknown
    }
    const std::string name(argv0);
    // With a null buffer realpath returns memory from malloc, freed once copied into the path.
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::filesystem::path path(resolved);
    ::free(resolved);
    return path;
}

}  // namespace

std::filesystem::path ProgramPath(std::string_view argv0) {
    std::string path = LinkTarget("/proc/self/exe");
    if (path.size() > kDeletedMark.size() &&
        std::string_view(path).substr(path.size() - kDeletedMark.size()) == kDeletedMark) {
        path.resize(path.size() - kDeletedMark.size());
    }
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    return FromArgument(argv0);
}

}  // namespace lumivo
