/*
 * Implements the day-number entry field and its up/down arrows. NumberField records its text and
 * cursor before each key, input-method or context-menu event, so that limitEdit, which runs on
 * textEdited, can put them back when an edit makes the text longer than allowed; it also
 * recomputes a condensed font on every resize. UpDown keeps only a cached position: each step
 * reads the buddy's text through ReadFieldNumber, clamps the value to the range, writes it back
 * with FormatNumber, and emits clicked only when the result differs from the cache. An event
 * filter on the buddy turns the Up and Down keys into steps.
 */
#include "ui/main/day_number_control.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "calendar/date_text_settings.h"
#include "calendar/number_text.h"
#include "platform/qt/fitted_font.h"
#include "platform/qt/text_bridge.h"

namespace lumivo {

NumberField::NumberField(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
    // textEdited fires only for user edits and never for setText, so a long text set by the
    // program is not taken back.
    connect(this, &QLineEdit::textEdited, this, &NumberField::limitEdit);
}

void NumberField::setFontShowing(const QFont& font, const QStringList& texts) {
    designFont_ = font;
    textsToShow_ = texts;
    condenseFont();
}

// Example: a contents rectangle 59 pixels wide with no text margins leaves 59 - 4 - 1 = 54 pixels.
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
    // Without texts the font is left as set; each time the condensing starts again from the design
    // font, so repeated resizes never condense an already condensed font.
    if (!textsToShow_.isEmpty()) {
        setFont(CondensedToFit(designFont_, textsToShow_, textRoom()));
    }
}

void NumberField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Each resize fits the font to the new text room.
    condenseFont();
}

// Snapshot read by limitEdit if the edit that follows makes the text too long.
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
    // Covers paste and delete chosen from the context menu.
    noteTextBeforeEdit();
    QLineEdit::contextMenuEvent(event);
}

// An edit that makes the text longer than the limit is taken back; one that shortens a longer
// text set by the program is kept.
void NumberField::limitEdit(const QString& edited) {
    // Example with limit 5: typing a sixth digit into 12345 gives 6 units, more than both the
    // limit and the 5 units before, so 12345 and its cursor come back; replacing one digit of the
    // program's 32,767 keeps 6 units, which is not more than before, so the edit is kept.
    if (edited.size() > typingLimit_ && edited.size() > textBeforeEdit_.size()) {
        setText(textBeforeEdit_);
        setCursorPosition(cursorBeforeEdit_);
    }
}

// Ties keep the lower digit, since a digit replaces the current widest only when it is strictly
// wider; for example, if 8 is the widest with a comma separator, the result is 88,888 and -8,888.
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

std::optional<long long> ReadFieldNumber(const QString& text) {
    const QChar separator = QLatin1Char(CurrentDateTextSettings().thousandSeparator);
    const QString trimmed = text.trimmed();
    bool negative = false;
    long long value = 0;
    int digits = 0;
    for (int i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // A minus counts only as the first character after trimming; anywhere else it rejects the
        // text.
        if (i == 0 && c == QLatin1Char('-')) {
            negative = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // The value saturates at LLONG_MAX / 20, so the next value * 10 + 9 can never overflow
            // however many digits follow; callers clamp the result to their own range.
            value = std::min<long long>(value * 10 + (c.unicode() - '0'), LLONG_MAX / 20);
            ++digits;
        } else if (c != separator || digits == 0) {
            return std::nullopt;
        }
    }
    // An empty text or a lone minus has no digit and is rejected.
    if (digits == 0) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        // Auto-repeat makes a held arrow keep stepping; NoFocus keeps the keyboard focus in the
        // buddy field.
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    up_->setObjectName(QStringLiteral("UpArrow"));
    down_->setObjectName(QStringLiteral("DownArrow"));
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setBuddy(QLineEdit* buddy) {
    // The filter moves from the old buddy to the new, so only the current field's Up and Down keys
    // are caught; the new field is written with the cached position at once.
    if (buddy_) {
        buddy_->removeEventFilter(this);
    }
    buddy_ = buddy;
    if (buddy_) {
        buddy_->installEventFilter(this);
        writeBuddy(position_);
    }
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, so the range is never empty; the cached
    // position is clamped, but the buddy's text is not rewritten.
    maximum_ = std::max(minimum, maximum);
    position_ = clamp(position_);
}

int UpDown::position() {
    position_ = readBuddy();
    return position_;
}

void UpDown::setPosition(int position) {
    position_ = clamp(position);
    writeBuddy(position_);
}

void UpDown::step(int direction) {
    // A disabled control ignores both arrow clicks and the keys passed on by the event filter.
    if (!isEnabled()) {
        return;
    }
    // The step starts from the field's text, not the cache. Example with range 1..100 and
    // increment 10: text 95 and Up give 105, which is clamped to 100; if the cache already held
    // 100, the text is rewritten but clicked is not emitted.
    const int current = readBuddy();
    const int next = clamp(static_cast<long long>(current) + direction * increment_);
    writeBuddy(next);
    if (next != position_) {
        position_ = next;
        emit clicked();
    }
}

int UpDown::clamp(long long value) const {
    return static_cast<int>(std::clamp<long long>(value, minimum_, maximum_));
}

int UpDown::readBuddy() const {
    if (!buddy_) {
        return position_;
    }
    const std::optional<long long> value = ReadFieldNumber(buddy_->text());
    // An unreadable text keeps the cached position; a readable one is clamped, so 99999 reads as
    // the maximum.
    return value ? clamp(*value) : position_;
}

void UpDown::writeBuddy(int position) {
    if (buddy_) {
        buddy_->setText(ToQString(FormatNumber(kDayNumberFieldPattern, position)));
    }
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // Returning true keeps the key from the field, so its cursor does not move.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lower arrow gets the odd pixel: a height of 31 gives 15 above and 16 below.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace lumivo
