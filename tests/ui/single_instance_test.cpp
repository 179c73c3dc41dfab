#include <gtest/gtest.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <memory>

#include "platform/qt/single_instance.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

constexpr char kChildFolder[] = "LUMIVO_LOCK_CHILD_FOLDER";

QString FolderOf(const TempFolder& folder) {
    return QString::fromStdString(folder.path().string());
}

TEST(SingleInstance, SecondInstanceSeesTheFirstUntilItEnds) {
    TempFolder folder;
    auto first = std::make_unique<SingleInstance>(QStringLiteral("lumivo"), FolderOf(folder));
    EXPECT_FALSE(first->alreadyRunning());
    EXPECT_TRUE(std::filesystem::exists(folder / "lumivo.lock"));

    EXPECT_TRUE(SingleInstance(QStringLiteral("lumivo"), FolderOf(folder)).alreadyRunning());
    // Another program file has its own lock.
    EXPECT_FALSE(SingleInstance(QStringLiteral("other"), FolderOf(folder)).alreadyRunning());

    first.reset();
    EXPECT_FALSE(SingleInstance(QStringLiteral("lumivo"), FolderOf(folder)).alreadyRunning());
}

// Run by the next test in a child process: takes the lock and waits to be killed.
TEST(SingleInstanceChild, HoldsTheLockUntilKilled) {
    const QByteArray folder = qgetenv(kChildFolder);
    if (folder.isEmpty()) {
        GTEST_SKIP() << "runs only as the child process of LockOfAKilledProcessIsTakenOver";
    }
    SingleInstance instance(QStringLiteral("lumivo"), QString::fromLocal8Bit(folder));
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
    env.insert(QString::fromLatin1(kChildFolder), FolderOf(folder));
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
    EXPECT_TRUE(SingleInstance(QStringLiteral("lumivo"), FolderOf(folder)).alreadyRunning());

    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_TRUE(std::filesystem::exists(folder / "lumivo.lock"));  // left behind

    SingleInstance next(QStringLiteral("lumivo"), FolderOf(folder));
    EXPECT_FALSE(next.alreadyRunning());
    EXPECT_TRUE(SingleInstance(QStringLiteral("lumivo"), FolderOf(folder)).alreadyRunning());
}

}  // namespace
}  // namespace lumivo::testing
