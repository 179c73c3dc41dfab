#include "ui/main/fitted_controls.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace lumivo {
namespace {

// Room left free on each side, so condensed text does not touch the control's edge.
constexpr int kSideRoom = 2;

// A text from data can be megabytes long (a table's name cell), and laying all of it out would
// stall every repaint for seconds. No control shows more than a few dozen characters, so only the
// start is drawn.
constexpr qsizetype kDrawnUnits = 256;

QString Drawn(const QString& text) {
    if (text.size() <= kDrawnUnits) {
        return text;
    }
    const bool splitsPair = text[kDrawnUnits - 1].isHighSurrogate();
    return text.left(splitsPair ? kDrawnUnits - 1 : kDrawnUnits);
}

}  // namespace

void FittedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = Drawn(option.text);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The style draws the label with the painter's font; the option's metrics only place icons.
    painter.setFont(
        fitted_.get(font(), WithoutMnemonics(option.text), contents.width() - 2 * kSideRoom));
    painter.drawControl(QStyle::CE_PushButton, option);
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = Drawn(text());
    painter.setFont(fitted_.get(font(), shown, area.width()));
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}

}  // namespace lumivo
