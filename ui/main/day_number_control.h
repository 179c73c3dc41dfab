#pragma once

#include <QLineEdit>
#include <QWidget>
#include <optional>

class QToolButton;

namespace lumivo {

// The entry field of the day-number control. Typing may not make the text longer than the
// typing limit, but a text set by the program may be longer ("32,767").
class NumberField : public QLineEdit {
    Q_OBJECT

  public:
    explicit NumberField(QWidget* parent = nullptr);
    void setTypingLimit(int limit) { typingLimit_ = limit; }
    int typingLimit() const { return typingLimit_; }

  protected:
    // Every way the user edits the field; each notes the text before the edit.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void noteTextBeforeEdit();
    void limitEdit(const QString& edited);

    int typingLimit_ = 5;
    QString textBeforeEdit_;
    int cursorBeforeEdit_ = 0;
};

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
    int minimum_ = 1;
    int maximum_ = 32767;
    int increment_ = 1;
    int position_ = 1;  // the last position set or read
};

}  // namespace lumivo
