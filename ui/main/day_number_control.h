#pragma once

#include <QFont>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "calendar/day_number_entry.h"

class QToolButton;

namespace lumivo {

// The entry field of the day-number control. Typing may not make the text longer than the
// typing limit, but a text set by the program may be longer ("32,767"). Files and text dragged
// onto it go to the window: the field takes no drops.
class NumberField : public QLineEdit {
    Q_OBJECT

  public:
    explicit NumberField(QWidget* parent = nullptr);
    void setTypingLimit(int limit) { typingLimit_ = limit; }

    // Condenses the given font horizontally so that each of texts shows whole in the field at
    // its current size, without scrolling; the field keeps doing so when resized.
    void setFontShowing(const QFont& font, const QStringList& texts);
    // The width a text may take without the field scrolling it.
    int textRoom() const;

  protected:
    // Every way the user edits the field; each notes the text before the edit.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void noteTextBeforeEdit();
    void limitEdit(const QString& edited);
    void condenseFont();

    QFont designFont_;
    QStringList textsToShow_;

    int typingLimit_ = 5;
    QString textBeforeEdit_;
    int cursorBeforeEdit_ = 0;
};

// The widest texts a day number of a life can take: five digits with a thousands separator, and
// four with a minus sign, in the widest digit of the font.
QStringList WidestDayNumbers(const QFont& font, QChar separator);

// A decimal position with thousands separators ("1,234"), as the field shows it; std::nullopt
// for a text that is not such a number. Values beyond the int range saturate.
std::optional<long long> ReadFieldNumber(const QString& text);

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
