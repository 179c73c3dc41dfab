#include "platform/desktop/user_unit_manager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <utility>
#include <vector>

namespace lumivo {
namespace {

constexpr int kStepTimeoutMs = 10000;

// Runs systemctl --user with each argument list in turn, in the background; a step that cannot
// start or does not end in time ends the chain. Deletes itself at the end.
class SystemctlChain : public QObject {
  public:
    SystemctlChain(QString program, std::vector<QStringList> steps)
        : QObject(QCoreApplication::instance()), steps_(std::move(steps)) {
        process_.setProgram(program);
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        timeout_.setSingleShot(true);
        connect(&timeout_, &QTimer::timeout, this, [this] {
            timedOut_ = true;
            process_.kill();
        });
        // A failed step (a unit that was not loaded, say) does not keep the next one from
        // running: a stop that finds nothing to stop is still followed by the reload.
        connect(&process_, &QProcess::finished, this, [this] {
            timeout_.stop();
            if (timedOut_) {
                deleteLater();
            } else {
                next();
            }
        });
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                deleteLater();
            }
        });
    }

    // A chain still running when the program ends: the process is killed as it is destroyed,
    // and its last signals must find no step to run and no timer.
    ~SystemctlChain() override { QObject::disconnect(&process_, nullptr, this, nullptr); }

    void next() {
        if (step_ >= steps_.size()) {
            deleteLater();
            return;
        }
        process_.setArguments(QStringList{QStringLiteral("--user")} + steps_[step_++]);
        timeout_.start(kStepTimeoutMs);
        process_.start();
    }

  private:
    std::vector<QStringList> steps_;
    std::size_t step_ = 0;
    QProcess process_;
    QTimer timeout_;
    bool timedOut_ = false;
};

}  // namespace

void SystemctlUnitManager::unitsChanged(const std::string& timer, bool enabled) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty() || QCoreApplication::instance() == nullptr) {
        return;
    }
    const QString unit = QString::fromStdString(timer);
    const QStringList reload{QStringLiteral("daemon-reload")};
    std::vector<QStringList> steps;
    if (enabled) {
        // A restart starts a stopped timer and makes a running one take its new time.
        steps = {reload, {QStringLiteral("restart"), unit}};
    } else {
        steps = {{QStringLiteral("stop"), unit}, reload};
    }
    (new SystemctlChain(program, std::move(steps)))->next();
}

}  // namespace lumivo
