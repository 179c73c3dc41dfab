#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace lumivo {

// A framed column of radio buttons with one selected item. clicked() runs whenever the
// selection changes, by the user or by setItemIndex.
class RadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    int count() const { return static_cast<int>(buttons_.size()); }
    QString itemText(int index) const;
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);

  signals:
    void clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutButtons();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    QStringList items_;
    int itemIndex_ = -1;
};

}  // namespace lumivo
