#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace lumivo {

// The up/down arrows bound to an entry field (the buddy). An arrow click, or Up or Down pressed
// in the field, emits stepped(+1) or stepped(-1) while the control is enabled; the owner keeps
// the number and writes the field.
class UpDown : public QWidget {
    Q_OBJECT

  public:
    explicit UpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy);

    // The arrow clicks.
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

  signals:
    void stepped(int direction);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void step(int direction);

    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace lumivo
