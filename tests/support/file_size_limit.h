#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace lumivo::testing {

// While it lives, this process may write regular files up to limit bytes long: a write beyond
// fails with EFBIG, as a full disk fails it (the kernel's file size limit, RLIMIT_FSIZE; its
// signal, SIGXFSZ, which would end the process, is ignored meanwhile). Pipes, terminals and
// devices are not limited.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::size_t limit) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (::getrlimit(RLIMIT_FSIZE, &old_) != 0 ||
            ::sigaction(SIGXFSZ, &ignore, &oldAction_) != 0) {
            std::abort();
        }
        rlimit limited = old_;
        limited.rlim_cur = std::min(static_cast<rlim_t>(limit), old_.rlim_max);
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
            std::abort();
        }
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    struct sigaction oldAction_ {};
};

}  // namespace lumivo::testing
