#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/qt/single_instance.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kChildFolder[] = "LUMIVO_LOCK_CHILD_FOLDER";

// A lock in folder only; a fallback folder that cannot be made (below a regular file).
class Instance : public SingleInstance {
  public:
    explicit Instance(const fs::path& folder, const std::string& name = "lumivo")
        : SingleInstance(name, folder, "/dev/null/none") {}
};

TEST(SingleInstance, SecondInstanceSeesTheFirstUntilItEnds) {
    TempFolder folder;
    auto first = std::make_unique<Instance>(folder.path());
    EXPECT_FALSE(first->alreadyRunning());
    EXPECT_EQ(first->lockPath(), folder / "lumivo.lock");

    EXPECT_TRUE(Instance(folder.path()).alreadyRunning());
    // Another program file has its own lock.
    EXPECT_FALSE(Instance(folder.path(), "other").alreadyRunning());

    first.reset();
    EXPECT_FALSE(Instance(folder.path()).alreadyRunning());
}

// Whatever a killed or foreign process left in the lock's place never blocks a start, and the
// instance that starts still keeps a second one out.
TEST(SingleInstance, NoLeftoverBlocksAStart) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> leftovers = {
        {"empty file", [](const fs::path& p) { WriteBytes(p, ""); }},
        {"garbage", [](const fs::path& p) { WriteBytes(p, "\x01\xFFnot a number\n99999999"); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("/nonexistent/lock", p); }},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : leftovers) {
        SCOPED_TRACE(what);
        TempFolder runtime;
        TempFolder cache;
        make(runtime / "lumivo.lock");
        SingleInstance first("lumivo", runtime.path(), cache.path());
        EXPECT_FALSE(first.alreadyRunning());
        EXPECT_TRUE(SingleInstance("lumivo", runtime.path(), cache.path()).alreadyRunning());
    }
}

// A runtime folder the user may not write: the lock goes to the cache folder, or, when the lock
// file is already there, is taken on it read-only. Either way a second instance is kept out.
TEST(SingleInstance, AReadOnlyRuntimeFolderStillAllowsOnlyOneInstance) {
    for (const bool lockFileThere : {false, true}) {
        SCOPED_TRACE(lockFileThere);
        TempFolder runtime;
        TempFolder cache;
        if (lockFileThere) {
            WriteBytes(runtime / "lumivo.lock", "");
        }
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(cache.path().c_str(), kNobody, kNobody), 0);
            if (lockFileThere) {
                ASSERT_EQ(::chown((runtime / "lumivo.lock").c_str(), kNobody, kNobody), 0);
            }
        }
        std::error_code noFile;
        fs::permissions(runtime / "lumivo.lock", fs::perms(0444), fs::perm_options::replace,
                        noFile);
        const bool oneInstance = AsUnprivilegedUser(runtime.path(), [&] {
            if (::chmod(runtime.path().c_str(), 0555) != 0) {
                return false;
            }
            SingleInstance first("lumivo", runtime.path(), cache.path());
            SingleInstance second("lumivo", runtime.path(), cache.path());
            const fs::path expected = (lockFileThere ? runtime : cache) / "lumivo.lock";
            return !first.alreadyRunning() && second.alreadyRunning() &&
                   first.lockPath() == expected;
        });
        EXPECT_TRUE(oneInstance);
        fs::permissions(runtime.path(), fs::perms::owner_all);
    }
}

// Run by the next test in a child process: takes the lock and waits to be killed.
TEST(SingleInstanceChild, HoldsTheLockUntilKilled) {
    const QByteArray folder = qgetenv(kChildFolder);
    if (folder.isEmpty()) {
        GTEST_SKIP() << "runs only as the child process of LockOfAKilledProcessIsTakenOver";
    }
    Instance instance(folder.toStdString());
    std::printf(instance.alreadyRunning() ? "busy\n" : "locked\n");
    std::fflush(stdout);
    for (;;) {
        pause();
    }
}

TEST(SingleInstance, LockOfAKilledProcessIsTakenOver) {
    TempFolder folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), QString::fromStdString(folder.path().string()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.HoldsTheLockUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    while (!output.contains("locked") && !output.contains("busy") &&
           child.waitForReadyRead(10000)) {
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("locked")) << output.toStdString();
    EXPECT_TRUE(Instance(folder.path()).alreadyRunning());

    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_TRUE(fs::exists(folder / "lumivo.lock"));  // left behind

    Instance next(folder.path());
    EXPECT_FALSE(next.alreadyRunning());
    EXPECT_TRUE(Instance(folder.path()).alreadyRunning());
}

}  // namespace
}  // namespace lumivo::testing
