#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lifecycle/single_instance.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

TEST(SingleInstance, SecondInstanceSeesTheFirstUntilItEnds) {
    TempFolder folder;
    auto first = std::make_unique<SingleInstance>("lumivo", folder.path());
    EXPECT_FALSE(first->alreadyRunning());
    EXPECT_GE(first->listeningSocket(), 0);

    const SingleInstance second("lumivo", folder.path());
    EXPECT_TRUE(second.alreadyRunning());
    EXPECT_EQ(second.listeningSocket(), -1);
    // Another program file and another runtime folder have locks of their own.
    EXPECT_FALSE(SingleInstance("other", folder.path()).alreadyRunning());
    TempFolder otherFolder;
    EXPECT_FALSE(SingleInstance("lumivo", otherFolder.path()).alreadyRunning());

    first.reset();
    EXPECT_FALSE(SingleInstance("lumivo", folder.path()).alreadyRunning());
}

// Nothing in the runtime folder stands for the lock: what a killed or foreign process left
// there never blocks a start, and removing what is there (rm, a cleaner of the runtime folder,
// the whole folder) never lets a second instance start.
TEST(SingleInstance, NothingDoneToTheFolderMattersToTheLock) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> changes = {
        {"nothing", [](const fs::path&) {}},
        {"a lock file of garbage",
         [](const fs::path& f) { WriteBytes(f / "lumivo.lock", "\x01\xFFnot a number\n9999"); }},
        {"a folder, a dangling link and a FIFO",
         [](const fs::path& f) {
             fs::create_directory(f / "lumivo.lock");
             fs::create_symlink("/nonexistent/lock", f / "lumivo.socket");
             ASSERT_EQ(::mkfifo((f / "lumivo").c_str(), 0600), 0);
         }},
        {"everything removed", [](const fs::path& f) { fs::remove_all(f); }},
        {"the folder made again empty",
         [](const fs::path& f) {
             fs::remove_all(f);
             fs::create_directory(f);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        TempFolder runtime;
        change(runtime.path());
        const SingleInstance first("lumivo", runtime.path());
        EXPECT_FALSE(first.alreadyRunning());
        if (fs::exists(runtime.path())) {
            for (const auto& entry : fs::directory_iterator(runtime.path())) {
                fs::remove_all(entry.path());
            }
        }
        change(runtime.path());
        EXPECT_TRUE(SingleInstance("lumivo", runtime.path()).alreadyRunning());
    }
}

// One folder is one name however it is spelled: a trailing or doubled separator, ".", "..",
// a link to it; also a folder that is not there.
TEST(SingleInstance, OneFolderIsOneNameHoweverItIsSpelled) {
    TempFolder runtime;
    fs::create_directory(runtime / "sub");
    fs::create_directory_symlink(runtime.path(), runtime / "link");
    const std::string folder = runtime.path().string();
    const SingleInstance first("lumivo", runtime.path());
    ASSERT_FALSE(first.alreadyRunning());
    for (const std::string& spelling :
         {folder + "/", folder + "//", folder + "/.", folder + "/./", folder + "/sub/..",
          "/" + folder, (runtime / "link").string(), (runtime / "link").string() + "/"}) {
        EXPECT_TRUE(SingleInstance("lumivo", spelling).alreadyRunning()) << spelling;
    }
    const SingleInstance gone("lumivo", runtime / "gone");
    ASSERT_FALSE(gone.alreadyRunning());
    EXPECT_TRUE(SingleInstance("lumivo", folder + "/gone/").alreadyRunning());
    EXPECT_TRUE(SingleInstance("lumivo", folder + "//gone/.").alreadyRunning());
}

// The abstract name of slot n, from that of slot 0 ("....0").
InstanceAddress Slot(const InstanceAddress& first, int n) {
    InstanceAddress address = first;
    std::string name(first.address.sun_path + 1,
                     first.length - offsetof(sockaddr_un, sun_path) - 1);
    name = name.substr(0, name.size() - 1) + std::to_string(n);
    std::memcpy(address.address.sun_path + 1, name.data(), name.size());
    address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

bool SameAddress(const InstanceAddress& a, const InstanceAddress& b) {
    return a.length == b.length && std::memcmp(&a.address, &b.address, a.length) == 0;
}

// Another user's process that binds names before the user's start, listening on them or not,
// and holds them until it is killed.
class OtherUsersNames {
  public:
    OtherUsersNames(const std::vector<InstanceAddress>& names, bool listen) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            bool bound = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
            for (const InstanceAddress& name : names) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                bound = bound && fd >= 0 &&
                        ::bind(fd, reinterpret_cast<const sockaddr*>(&name.address), name.length) ==
                            0 &&
                        (!listen || ::listen(fd, 8) == 0);
            }
            const char answer = bound ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &answer, 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char answer = 0;
        bound_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~OtherUsersNames() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    OtherUsersNames(const OtherUsersNames&) = delete;
    OtherUsersNames& operator=(const OtherUsersNames&) = delete;
    bool bound() const { return bound_; }

  private:
    pid_t child_ = -1;
    bool bound_ = false;
};

// Names another user bound first, listening or not, neither stop the user's start nor pass for
// its running instance: the start takes the next free name and runs, and the user's later
// starts find it there (and hand their files to it, hand_over_test.cpp).
TEST(SingleInstance, NamesAnotherUserHoldsNeitherBlockNorPassForTheInstance) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a second user: runs as root";
    }
    for (const bool listen : {false, true}) {
        for (const int taken : {1, 3}) {
            SCOPED_TRACE(std::string(listen ? "listening" : "bound only") +
                         ", names taken: " + std::to_string(taken));
            TempFolder runtime;
            InstanceAddress first;
            {
                const SingleInstance probe("lumivo", runtime.path());
                first = probe.address();  // the name a start takes when all are free
            }
            std::vector<InstanceAddress> names;
            for (int n = 0; n < taken; ++n) {
                names.push_back(Slot(first, n));
            }
            const OtherUsersNames other(names, listen);
            ASSERT_TRUE(other.bound());
            // A connection waiting on the other user's listener shares its name; the kernel
            // makes it as root, yet it is not the holder.
            const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (listen) {
                EXPECT_EQ(::connect(waiting, reinterpret_cast<const sockaddr*>(&names[0].address),
                                    names[0].length),
                          0);
            }

            const SingleInstance start("lumivo", runtime.path());
            EXPECT_FALSE(start.alreadyRunning());
            ASSERT_GE(start.listeningSocket(), 0);
            EXPECT_TRUE(SameAddress(start.address(), Slot(first, taken)));

            const SingleInstance second("lumivo", runtime.path());
            EXPECT_TRUE(second.alreadyRunning());
            EXPECT_EQ(second.listeningSocket(), -1);
            EXPECT_TRUE(SameAddress(second.address(), start.address()));
            ::close(waiting);
        }
    }
}

// The lock of a process that was killed (no code of its own ran at its end) is free.
TEST(SingleInstance, LockOfAKilledProcessIsTakenOver) {
    TempFolder folder;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const SingleInstance instance("lumivo", folder.path());
        const char state = instance.alreadyRunning() ? 'b' : 'l';
        [[maybe_unused]] const ssize_t written = ::write(report[1], &state, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(report[1]);
    char state = 0;
    const ssize_t got = ::read(report[0], &state, 1);
    ::close(report[0]);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(state, 'l') << "the child found the lock taken";
    EXPECT_TRUE(SingleInstance("lumivo", folder.path()).alreadyRunning());

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    const SingleInstance next("lumivo", folder.path());
    EXPECT_FALSE(next.alreadyRunning());
    EXPECT_TRUE(SingleInstance("lumivo", folder.path()).alreadyRunning());
}

}  // namespace
}  // namespace lumivo::testing
