#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include "platform/machine/memory_status.h"

class QCalendarWidget;
class QFrame;
class QLabel;
class QToolButton;

namespace lumivo {

// The About box: the program's name and version, this month's calendar and the computer's
// memory as it was when the box was created. A click on the box closes it. Today's date and the
// memory figures are taken when the box is created.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    // Reads the memory status of the computer.
    explicit TAboutBox(QWidget* parent = nullptr);
    // Shows the given memory figures (tests give known ones).
    explicit TAboutBox(const MemoryStatus& memory, QWidget* parent = nullptr);

    void SpeedButton1Click();

  protected:
    // Clicks on the labels, which lie over the close button, close the box as well.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FormCreate(const MemoryStatus& memory);
    void buildControls();
    void showCreationFacts();

    QDate today_;          // the calendar's month and selected day
    QString totalMemory_;  // Label3
    QString memoryLoad_;   // Label4

    // Controls (objectName = the member name).
    QToolButton* SpeedButton1 = nullptr;
    QCalendarWidget* MonthCalendar1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QLabel* BuiltBy = nullptr;
    QLabel* Copyright = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
};

}  // namespace lumivo
