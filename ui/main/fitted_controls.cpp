#include "ui/main/fitted_controls.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace lumivo {
namespace {

// Room left free on each side, so condensed text does not touch the control's edge.
constexpr int kSideRoom = 2;

}  // namespace

void FittedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The style draws the label with the painter's font; the option's metrics only place icons.
    painter.setFont(
        fitted_.get(font(), WithoutMnemonics(text()), contents.width() - 2 * kSideRoom));
    painter.drawControl(QStyle::CE_PushButton, option);
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setFont(fitted_.get(font(), text(), area.width()));
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), text(), foregroundRole());
}

}  // namespace lumivo
