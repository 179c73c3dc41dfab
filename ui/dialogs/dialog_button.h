#pragma once

#include <QRect>

class QPushButton;
class QWidget;

namespace lumivo {

// A push button of a dialog at a fixed place. It never makes itself the default button on
// getting the focus, so Enter goes where the dialog sends it.
QPushButton* MakeDialogButton(QWidget* parent, const char* name, const char* caption, QRect place);

}  // namespace lumivo
