#include "ui/main/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace lumivo {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::setItemIndex);
}

void RadioGroup::setItems(const QStringList& items) {
    for (QRadioButton* button : buttons_) {
        delete button;
    }
    buttons_.clear();
    items_ = items;
    itemIndex_ = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(objectName() + QString::number(i));
        // The items are padded with blanks to line up; a screen reader reads the number alone.
        button->setAccessibleName(items[i].trimmed());
        group_->addButton(button, i);
        buttons_.push_back(button);
    }
    layoutButtons();
}

QString RadioGroup::itemText(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : QString();
}

void RadioGroup::setItemIndex(int index) {
    if (index < 0 || index >= count() || index == itemIndex_) {
        return;
    }
    itemIndex_ = index;
    button(index)->setChecked(true);
    emit clicked();
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    layoutButtons();
}

// The items share the inside of the frame in equal rows, as a one-column radio group does.
void RadioGroup::layoutButtons() {
    if (buttons_.empty()) {
        return;
    }
    const int inset = 3;
    const int top = 8;
    const int rowHeight = (height() - top - 4) / count();
    for (int i = 0; i < count(); ++i) {
        button(i)->setGeometry(inset, top + i * rowHeight, width() - 2 * inset, rowHeight);
    }
}

}  // namespace lumivo
