#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "calendar/date_warp.h"
#include "platform/qt/window_placement.h"
#include "ui/dialogs/date_warp_dialog.h"
#include "ui/main/main_window.h"

namespace lumivo {
namespace {

// The reference-date line and the day-count line show a warped date in the active-caption
// colour, underlined; today's date in the normal window-text colour.
void ShowWarpedState(QWidget* widget, bool warped) {
    const QPalette system = QApplication::palette();
    const QColor colour = system.color(warped ? QPalette::Highlight : QPalette::WindowText);
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
    QFont font = widget->font();
    font.setUnderline(warped);
    widget->setFont(font);
}

}  // namespace

// Moves the reference date through the date warp dialog.
void TForm1::Warp1Click() {
    if (Form3 == nullptr) {
        return;
    }
    MoveOnScreen(*Form3, OffsetPoint(frameGeometry().topLeft(), 14, 100), this);
    Form3->prepare(state_.CurrentDate);
    if (Form3->exec() != QDialog::Accepted) {
        return;
    }
    state_.CurrentDate = Form3->pickedDate();
    const bool warped = IsWarped(state_.CurrentDate, Today());
    ShowWarpedState(SpeedButton2, warped);
    ShowWarpedState(Label2, warped);
    ShowReferenceDate();
    RebuildPersons();
}

}  // namespace lumivo
