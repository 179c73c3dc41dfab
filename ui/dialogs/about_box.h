#pragma once

#include <QDate>
#include <QString>

#include "platform/memory_status.h"
#include "ui/dialogs/built_on_demand.h"

class QCalendarWidget;
class QFrame;
class QLabel;
class QToolButton;

namespace lumivo {

// The About box: the program's name and version, this month's calendar and the computer's
// memory as it was when the box was created. A click on the box closes it. Today's date and the
// memory figures are taken when the box is created; its controls are built on first use.
class TAboutBox : public DialogBuiltOnDemand {
    Q_OBJECT

  public:
    // Reads the memory status of the computer.
    explicit TAboutBox(QWidget* parent = nullptr);
    // Shows the given memory figures (tests give known ones).
    explicit TAboutBox(const MemoryStatus& memory, QWidget* parent = nullptr);

    void SpeedButton1Click();

    OnDemand<QToolButton> SpeedButton1{this};
    OnDemand<QCalendarWidget> MonthCalendar1{this};
    OnDemand<QLabel> ProductName{this};
    OnDemand<QLabel> Version{this};
    OnDemand<QLabel> Comments{this};
    OnDemand<QLabel> BuiltBy{this};
    OnDemand<QLabel> Copyright{this};
    OnDemand<QFrame> Bevel1{this};
    OnDemand<QLabel> Label1{this};
    OnDemand<QLabel> Label2{this};
    OnDemand<QLabel> Label3{this};
    OnDemand<QLabel> Label4{this};

  protected:
    // Clicks on the labels, which lie over the close button, close the box as well.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FormCreate(const MemoryStatus& memory);
    void buildControls() override;
    void showCreationFacts();

    QDate today_;          // the calendar's month and selected day
    QString totalMemory_;  // Label3
    QString memoryLoad_;   // Label4
};

}  // namespace lumivo
