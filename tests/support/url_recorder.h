#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtGlobal>

namespace lumivo::testing {

// Takes the place of the desktop's opener for a URL scheme (QDesktopServices::setUrlHandler with
// the slot "openUrl"), recording every address the program opens. While it lives, PATH names no
// folder, so that the program finds no xdg-open of the machine's to run instead.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    UrlRecorder() : hadPath_(qEnvironmentVariableIsSet("PATH")), path_(qgetenv("PATH")) {
        qputenv("PATH", "/nonexistent");
    }
    ~UrlRecorder() override {
        if (hadPath_) {
            qputenv("PATH", path_);
        } else {
            qunsetenv("PATH");
        }
    }
    QList<QUrl> opened;
  public slots:
    void openUrl(const QUrl& url) { opened.append(url); }

  private:
    bool hadPath_;
    QByteArray path_;
};

}  // namespace lumivo::testing
