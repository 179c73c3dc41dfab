#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace lumivo::testing {

// Takes the place of the desktop's opener for a URL scheme (QDesktopServices::setUrlHandler with
// the slot "openUrl"), recording every address the program opens.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void openUrl(const QUrl& url) { opened.append(url); }
};

}  // namespace lumivo::testing
