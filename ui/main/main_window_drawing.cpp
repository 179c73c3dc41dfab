// The main window drawn from what its session holds.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <array>

#include "platform/qt/text_bridge.h"
#include "ui/main/flat_button_accessible.h"
#include "ui/main/main_window.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/up_down.h"

namespace lumivo {
namespace {

// The exit button shows the date of day N or nothing, the birthday button the birthday line or
// nothing. While they show nothing, screen readers see them as not showing (flat button
// accessibility), under the name of what they do (nameWhenEmpty).
// Texts are written only when they change: a fitted control measures every new text.
void SetCaption(QPushButton* button, const std::string& caption, const char* nameWhenEmpty) {
    const QString text = ToQString(caption);
    if (button->text() != text) {
        const bool wasBlank = button->text().isEmpty();
        button->setText(text);
        if (wasBlank != text.isEmpty()) {
            AnnounceShowingChanged(button);
        }
    }
    if (nameWhenEmpty != nullptr) {
        button->setAccessibleName(text.isEmpty() ? QString::fromUtf8(nameWhenEmpty) : QString());
    }
}

void SetText(QLabel* label, const std::string& text) {
    const QString shown = ToQString(text);
    if (label->text() != shown) {
        label->setText(shown);
    }
}

}  // namespace

void TForm1::draw() {
    draw(session_.view());
}

void TForm1::draw(const SessionView& view) {
    SetCaption(SpeedButton2, view.referenceLine, nullptr);
    drawWarpedState(SpeedButton2, view.warped);
    drawWarpedState(Label2, view.warped);
    drawPersonButtons(view);

    SetCaption(SpeedButton3, view.birthdayLine, "誕生日設定");
    SpeedButton3->setEnabled(view.personShown);
    SetText(Label1, view.animalAndSign);
    SetText(Label2, view.dayCount);
    {
        const QSignalBlocker quiet(RadioGroup1);  // drawn, not chosen
        RadioGroup1->setItemIndex(view.stepIndex);
    }
    RadioGroup1->setEnabled(view.personShown);
    // The field is written only when the session holds another text, so that typing keeps its
    // caret and selection; what is drawn is not typed, so the session is not told.
    if (FromQString(Edit1->text()) != view.dayField) {
        const QSignalBlocker quiet(Edit1);
        Edit1->setText(ToQString(view.dayField));
    }
    setFieldColour(view.personShown);
    Edit1->setEnabled(view.personShown);
    UpDown1->setEnabled(view.personShown);
    SetText(Label3, view.dayAge);
    SetCaption(SpeedButton1, view.dayDate, "終了");
    drawCaption(view);
}

// Buttons 1..shown side by side over the width of Panel1, the rest hidden. The person count
// changes only while every button is hidden.
void TForm1::drawPersonButtons(const SessionView& view) {
    const std::array<QPushButton*, 5> buttons{Button1, Button2, Button3, Button4, Button5};
    const int count = session_.PersonCount();
    const int left = Button1->x();
    const int width = count > 0 ? (Panel1->width() - left) / count : 0;
    for (int i = 1; i <= 5; ++i) {
        QPushButton* button = buttons[i - 1];
        if (i > view.personButtonsShown) {
            button->hide();
            continue;
        }
        button->setGeometry(left + (i - 1) * width, button->y(), width, button->height());
        SetCaption(button, view.personButtons[i].caption, nullptr);
        button->setToolTip(ToQString(view.personButtons[i].hint));
        button->show();
    }
}

// "<file name> - <title>", or the title alone.
void TForm1::drawCaption(const SessionView& view) {
    QString caption = ToQString(ApplicationTitle());
    if (const std::optional<std::string>& fileName = view.captionFileName) {
        caption = QFile::decodeName(fileName->c_str()) + QStringLiteral(" - ") + caption;
    }
    setWindowTitle(caption);
}

// The reference-date line and the day-count line show a warped date in the active-caption
// colour, underlined; today's date in the normal window-text colour.
void TForm1::drawWarpedState(QWidget* widget, bool warped) {
    if (widget->font().underline() == warped) {
        return;
    }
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

// The field's background is the window colour or the button face, and its text the colour the
// palette pairs with that background, so a dark palette reads as well as a light one.
void TForm1::setFieldColour(bool windowColour) {
    const QPalette& window = QWidget::palette();
    QPalette palette = Edit1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base,
                         window.color(group, windowColour ? QPalette::Base : QPalette::Button));
        palette.setColor(group, QPalette::Text,
                         window.color(group, windowColour ? QPalette::Text : QPalette::ButtonText));
    }
    if (palette != Edit1->palette()) {
        Edit1->setPalette(palette);
    }
}

}  // namespace lumivo
