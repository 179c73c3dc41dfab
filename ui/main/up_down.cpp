/*
 * Builds two auto-repeating arrow buttons that emit stepped(+1) or stepped(-1) through step(). The
 * widget also acts as an event filter on a buddy line edit, turning its Up and Down key presses
 * into steps.
 */
#include "ui/main/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace lumivo {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setAutoRepeat(true);
        // NoFocus keeps keyboard focus in the buddy while the arrows are clicked.
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    up_->setObjectName(QStringLiteral("UpArrow"));
    down_->setObjectName(QStringLiteral("DownArrow"));
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setBuddy(QLineEdit* buddy) {
    if (buddy_) {
        // The old buddy stops being filtered, so only the current buddy's keys step.
        buddy_->removeEventFilter(this);
    }
    buddy_ = buddy;
    if (buddy_) {
        buddy_->installEventFilter(this);
    }
}

void UpDown::step(int direction) {
    if (isEnabled()) {
        emit stepped(direction);
    }
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // Returning true consumes the key, so the line edit does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The down arrow takes height() - half, so an odd height such as 21 gives rows of 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace lumivo
