/*
 * Turns a help page's path into a file: URL and asks the desktop to open it. OpenHelpPage prefers
 * xdg-open, started by RunOpener as a QProcess child of owner, whose failure comes back later
 * through the failed callback from the event loop. Without xdg-open it falls back to
 * QDesktopServices and throws at once. The message is built before the opener starts, so the
 * callback carries its own copy and needs nothing else.
 */
#include "platform/desktop/help_page.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <memory>
#include <string>
#include <utility>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo {

QUrl LocalFileUrl(const std::filesystem::path& path) {
    const QByteArray bytes = QByteArray::fromStdString(path.native());
    const QString name = QFile::decodeName(bytes);
    // Round-trip test: the name decoded from the bytes must encode back to the very same bytes, or
    // the Qt path would name a different file.
    if (QFile::encodeName(name) == bytes) {
        return QUrl::fromLocalFile(name);
    }
    // Every byte except '/' is percent-encoded, so bytes the locale cannot decode survive as %XX
    // escapes.
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

std::string HelpPageMessage(const std::filesystem::path& helpPage) {
    static const std::string kHead = Sjis("ヘルプのページ ");
    static const std::string kTail = Sjis(" を開けません");
    return kHead + PathForMessage(helpPage) + kTail;
}

namespace {

// Runs the opener with the page's address and reports, once, a start that failed or an end with
// an error status. The opener keeps the program's standard output and error (its own messages
// stay visible) and reads nothing; it may run as long as the browser it started.
void RunOpener(const QString& opener, const QUrl& url, QObject* owner,
               std::function<void()> reportFailure) {
    auto* process = new QProcess(owner);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Shared so that both handlers call the one callback object.
    auto report = std::make_shared<std::function<void()>>(std::move(reportFailure));
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         // Only a failed start is reported here. Qt emits no finished signal after
                         // one, while every other error is followed by finished, which reports it.
                         // So each run reports at most once.
                         if (error == QProcess::FailedToStart) {
                             (*report)();
                             process->deleteLater();
                         }
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             (*report)();
                         }
                         process->deleteLater();
                     });
    // An encoded URL is plain ASCII, so Latin-1 keeps it unchanged.
    process->start(opener, {QString::fromLatin1(url.toEncoded())});
}

}  // namespace

void OpenHelpPage(const std::filesystem::path& helpPage, QObject* owner,
                  std::function<void(const std::string& message)> failed) {
    const QUrl url = LocalFileUrl(helpPage);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open on PATH, opening is synchronous and its failure throws here instead of
    // reaching failed.
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) {
            throw AppError(HelpPageMessage(helpPage));
        }
        return;
    }
    std::string message = HelpPageMessage(helpPage);
    RunOpener(opener, url, owner,
              [failed = std::move(failed), message = std::move(message)] { failed(message); });
}

}  // namespace lumivo
