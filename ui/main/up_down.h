#pragma once

#include <QWidget>

#include "calendar/day_number_entry.h"

class QLineEdit;
class QToolButton;

namespace lumivo {

// The up/down arrows bound to an entry field (the buddy). The position lives in the field's
// text: reading the position takes it from the text (clamped to the range; an unreadable text
// keeps the previous position). An arrow adds or subtracts the increment, stops at the range's
// ends, writes the new position into the field and then emits clicked(), but only when the new
// position differs from the one last set or read. Up and Down pressed in the field act as the
// arrows.
class UpDown : public QWidget {
    Q_OBJECT

  public:
    explicit UpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return buddy_; }
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void setIncrement(int increment) { increment_ = increment; }
    int increment() const { return increment_; }

    // Reads the position from the buddy's text; it becomes the last known position.
    int position();
    // Clamps, writes the buddy's text and makes it the last known position.
    void setPosition(int position);

    // The arrow clicks.
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

  signals:
    void clicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void step(int direction);
    int clamp(long long value) const;
    int readBuddy() const;
    void writeBuddy(int position);

    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = kFirstDayNumber;
    int maximum_ = kLastDayNumber;
    int increment_ = 1;
    int position_ = 1;  // the last position set or read
};

}  // namespace lumivo
