/*
 * Checks that SingleInstance, built from a program name and a runtime folder, reports whether a
 * live instance holds that name in that folder. The holder gets a listening socket and
 * alreadyRunning false, while later ones get true and -1 until the holder is destroyed or its
 * process dies. The killed-process case re-runs this test program as a child with a gtest filter
 * and an environment variable naming the folder. It then reads the child's status line from
 * standard output and kills it with SIGKILL.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/desktop/single_instance.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// An empty or unset variable makes the child test skip itself, so the child body runs only when
// the parent sets it.
constexpr char kChildFolder[] = "LUMIVO_LOCK_CHILD_FOLDER";

TEST(SingleInstance, SecondInstanceSeesTheFirstUntilItEnds) {
    TempFolder folder;
    auto first = std::make_unique<SingleInstance>("lumivo", folder.path());
    EXPECT_FALSE(first->alreadyRunning());
    // Only the instance that holds the lock gets a socket descriptor.
    EXPECT_GE(first->listeningSocket(), 0);

    const SingleInstance second("lumivo", folder.path());
    EXPECT_TRUE(second.alreadyRunning());
    EXPECT_EQ(second.listeningSocket(), -1);
    // Another program file and another runtime folder have locks of their own.
    EXPECT_FALSE(SingleInstance("other", folder.path()).alreadyRunning());
    TempFolder otherFolder;
    EXPECT_FALSE(SingleInstance("lumivo", otherFolder.path()).alreadyRunning());

    // Destroying the holder releases the lock at once, so the next instance reports nothing
    // running.
    first.reset();
    EXPECT_FALSE(SingleInstance("lumivo", folder.path()).alreadyRunning());
}

// Nothing in the runtime folder stands for the lock: what a killed or foreign process left
// there never blocks a start, and removing what is there (rm, a cleaner of the runtime folder,
// the whole folder) never lets a second instance start.
TEST(SingleInstance, NothingDoneToTheFolderMattersToTheLock) {
    // Each change is applied once before the first instance starts and again while it holds the
    // lock.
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
        // The "everything removed" change deletes the folder itself, which the first instance does
        // not make again.
        if (fs::exists(runtime.path())) {
            for (const auto& entry : fs::directory_iterator(runtime.path())) {
                fs::remove_all(entry.path());
            }
        }
        // Wiping the folder's contents and reapplying the change must still leave the first
        // instance's hold visible.
        change(runtime.path());
        EXPECT_TRUE(SingleInstance("lumivo", runtime.path()).alreadyRunning());
    }
}

// Run by the next test in a child process: takes the lock and waits to be killed.
TEST(SingleInstanceChild, HoldsTheLockUntilKilled) {
    const QByteArray folder = qgetenv(kChildFolder);
    if (folder.isEmpty()) {
        GTEST_SKIP() << "runs only as the child process of LockOfAKilledProcessIsTakenOver";
    }
    const SingleInstance instance("lumivo", folder.toStdString());
    // The parent waits for this line, so it is flushed at once rather than left in the buffer.
    std::printf(instance.alreadyRunning() ? "busy\n" : "locked\n");
    std::fflush(stdout);
    // pause returns after each caught signal, so the loop keeps the child holding the lock until
    // SIGKILL ends it.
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
    // Runs this same test program, filtered to the child test alone.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.HoldsTheLockUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    // Reads until a status word appears or 10 seconds pass with no new output.
    while (!output.contains("locked") && !output.contains("busy") &&
           child.waitForReadyRead(10000)) {
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("locked")) << output.toStdString();
    // While the child is alive, its lock is seen from this process.
    EXPECT_TRUE(SingleInstance("lumivo", folder.path()).alreadyRunning());

    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());

    // After SIGKILL, the dead child's lock does not block a new holder.
    const SingleInstance next("lumivo", folder.path());
    EXPECT_FALSE(next.alreadyRunning());
    // The new holder keeps the lock against further instances.
    EXPECT_TRUE(SingleInstance("lumivo", folder.path()).alreadyRunning());
}

}  // namespace
}  // namespace lumivo::testing
