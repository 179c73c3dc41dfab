#include "ui/main/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "calendar/number_text.h"
#include "platform/qt/text_bridge.h"
#include "ui/main/number_field.h"

namespace lumivo {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    up_->setObjectName(QStringLiteral("UpArrow"));
    down_->setObjectName(QStringLiteral("DownArrow"));
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setBuddy(QLineEdit* buddy) {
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
    if (!isEnabled()) {
        return;
    }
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
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace lumivo
