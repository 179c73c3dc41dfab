/*
 * Makes a named push button at a fixed place with a UTF-8 caption; autoDefault off leaves Enter
 * with the dialog's default button.
 */
#include "ui/dialogs/dialog_button.h"

#include <QPushButton>

namespace lumivo {

QPushButton* MakeDialogButton(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

}  // namespace lumivo
