// The anniversary window's text when a session ends before it was saved: read out for the
// recovery folder, and taken back at the next start.

#include <QPlainTextEdit>
#include <string>

#include "platform/qt/text_bridge.h"
#include "platform/text/cp932.h"
#include "ui/dialogs/anniversary_window.h"

namespace lumivo {

std::string TForm4::textAsSaved() const {
    QString text = Memo1->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(text);
}

// The text is edited only while the window shows: closing it either saves, discards or keeps
// the window open.
std::optional<std::string> TForm4::unsavedText() const {
    if (!isVisible() || !Memo1->document()->isModified()) {
        return std::nullopt;
    }
    return textAsSaved();
}

void TForm4::takeRecoveredText(const std::string& bytes) {
    static const std::string kCaption = Sjis("イベント表示 - 復元したイベント表");
    setWindowTitle(ToQString(kCaption));
    // The text no longer belongs to a list: an iCalendar file of it would hold stale events.
    anniversaries_.clear();
    persons_.clear();
    showsList_ = false;
    QString text = ToQString(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(text);
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->document()->setModified(true);
}

}  // namespace lumivo
