#pragma once

#include <QDialog>

#include "platform/memory_status.h"

class QCalendarWidget;
class QFrame;
class QLabel;
class QToolButton;

namespace lumivo {

// The About box: the program's name and version, this month's calendar and the computer's
// memory as it was when the box was created. A click on the box closes it.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    // Reads the memory status of the computer.
    explicit TAboutBox(QWidget* parent = nullptr);
    // Shows the given memory figures (tests give known ones).
    explicit TAboutBox(const MemoryStatus& memory, QWidget* parent = nullptr);

    void SpeedButton1Click();

    QToolButton* SpeedButton1;
    QCalendarWidget* MonthCalendar1;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QLabel* BuiltBy;
    QLabel* Copyright;
    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;

  protected:
    // Clicks on the labels, which lie over the close button, close the box as well.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FormCreate(const MemoryStatus& memory);
    void createControls();
};

}  // namespace lumivo
