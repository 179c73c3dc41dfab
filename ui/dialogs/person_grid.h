#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace lumivo {

class PersonGridModel;

// The cell editor's delegate; reports every change the user makes to the editor's text.
class EditReportingDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

  signals:
    void editTextChanged();
};

// The editable person grid: column titles from the table, editing off until switched on (by a
// click, F2 or typing), rows reordered by dragging a cell up or down.
class PersonGrid : public QTableView {
    Q_OBJECT

  public:
    explicit PersonGrid(PersonGridModel* model, QWidget* parent = nullptr);

    EditReportingDelegate* editDelegate() const { return delegate_; }

    bool editingEnabled() const { return editing_; }
    // Turns editing on for good and opens the editor on the current cell.
    void enableEditing();
    // Writes an open editor's text into the table and closes the editor.
    void commitOpenEditor();
    // The open editor of the current cell, if any.
    QWidget* openEditor() const;

  signals:
    // A person row (table rows 1..5) was dragged to another place.
    void rowMoved();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    void switchEditingOn();
    void finishRowDrag(int targetRow);

    PersonGridModel* model_;
    EditReportingDelegate* delegate_;
    bool editing_ = false;
    int pressRow_ = -1;  // model row under the mouse press
    bool draggingRow_ = false;
};

}  // namespace lumivo
