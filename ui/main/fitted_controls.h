#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/qt/fitted_font.h"

namespace lumivo {

// Fixed-size controls whose text comes from data (names, dates, ages): a text wider than the
// control is drawn condensed, down to half its width, before anything is cut.

class FittedButton : public QPushButton {
    Q_OBJECT

  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FittedFontCache fitted_;
};

// A plain-text label on one line.
class FittedLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FittedFontCache fitted_;
};

}  // namespace lumivo
