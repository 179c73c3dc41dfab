#include "ui/main/number_field.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/qt/fitted_font.h"

namespace lumivo {

NumberField::NumberField(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, &NumberField::limitEdit);
}

void NumberField::setFontShowing(const QFont& font, const QStringList& texts) {
    designFont_ = font;
    textsToShow_ = texts;
    condenseFont();
}

int NumberField::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // QLineEdit keeps 2 pixels free on either side of the text and scrolls a text whose width
    // and one pixel for the caret do not fit in between.
    constexpr int kInnerMargins = 2 * 2;
    constexpr int kCaret = 1;
    return contents.width() - margins.left() - margins.right() - kInnerMargins - kCaret;
}

void NumberField::condenseFont() {
    if (!textsToShow_.isEmpty()) {
        setFont(CondensedToFit(designFont_, textsToShow_, textRoom()));
    }
}

void NumberField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    condenseFont();
}

void NumberField::noteTextBeforeEdit() {
    textBeforeEdit_ = text();
    cursorBeforeEdit_ = cursorPosition();
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    noteTextBeforeEdit();
    QLineEdit::keyPressEvent(event);
}

void NumberField::inputMethodEvent(QInputMethodEvent* event) {
    noteTextBeforeEdit();
    QLineEdit::inputMethodEvent(event);
}

void NumberField::contextMenuEvent(QContextMenuEvent* event) {
    noteTextBeforeEdit();
    QLineEdit::contextMenuEvent(event);
}

// An edit that makes the text longer than the limit is taken back; one that shortens a longer
// text set by the program is kept.
void NumberField::limitEdit(const QString& edited) {
    if (edited.size() > typingLimit_ && edited.size() > textBeforeEdit_.size()) {
        setText(textBeforeEdit_);
        setCursorPosition(cursorBeforeEdit_);
    }
}

QStringList WidestDayNumbers(const QFont& font, QChar separator) {
    const QFontMetrics metrics(font);
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
            widest = QLatin1Char(digit);
        }
    }
    const QString three(3, widest);
    return {QString(2, widest) + separator + three, QLatin1Char('-') + widest + separator + three};
}

}  // namespace lumivo
