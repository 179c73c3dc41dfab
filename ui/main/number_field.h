#pragma once

#include <QFont>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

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

  protected:
    // Every way the user edits the field; each notes the text before the edit.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The width a text may take without the field scrolling it.
    int textRoom() const;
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

}  // namespace lumivo
