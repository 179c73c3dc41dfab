/*
 * A table view over PersonGridModel that starts read-only and switches editing on for good at the
 * first click, F2, typed key or input-method text. EditReportingDelegate passes each textEdited of
 * a line-edit editor on as editTextChanged. The mouse handlers carry a row: a left press records
 * its row, moving onto another row starts the carry, and release hands the target to
 * finishRowDrag, which commits any open editor, moves the row in the model and emits rowMoved.
 * commitOpenEditor lets callers get text still being typed into the model.
 */
#include "ui/dialogs/person_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "ui/dialogs/person_grid_model.h"

namespace lumivo {

QWidget* EditReportingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        connect(line, &QLineEdit::textEdited, this, &EditReportingDelegate::editTextChanged);
    }
    return editor;
}

PersonGrid::PersonGrid(PersonGridModel* model, QWidget* parent)
    : QTableView(parent), model_(model), delegate_(new EditReportingDelegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    // No edit triggers until switchEditingOn replaces them.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    // A cell too narrow for its text cuts it: an ellipsis would read as part of the data.
    setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    viewport()->setCursor(Qt::IBeamCursor);
}

void PersonGrid::enableEditing() {
    switchEditingOn();
    // Opens the editor at once unless one is already open on the grid.
    if (currentIndex().isValid() && state() != QAbstractItemView::EditingState) {
        edit(currentIndex());
    }
}

void PersonGrid::switchEditingOn() {
    if (!editing_) {
        editing_ = true;
        // Editing stays on: the editor follows the current cell and opens on any key.
        setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed |
                        QAbstractItemView::EditKeyPressed);
    }
}

// Before the first click, F2 or a key that types text starts editing the current cell as the
// click would; the typed text goes into the cell.
void PersonGrid::keyPressEvent(QKeyEvent* event) {
    if (!editing_ && currentIndex().isValid()) {
        // F2 alone opens the editor directly and is not passed on.
        if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
            enableEditing();
            return;
        }
        const Qt::KeyboardModifiers commands =
            Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!event->text().isEmpty() && event->text().front().isPrint() &&
            !(event->modifiers() & commands)) {
            // Turning the triggers on before the base handler runs lets its AnyKeyPressed trigger
            // open the editor with this same key.
            switchEditingOn();
        }
    }
    QTableView::keyPressEvent(event);
}

// Text composed with an input method (Japanese names) starts editing as a typed key does.
void PersonGrid::inputMethodEvent(QInputMethodEvent* event) {
    // Both strings empty means nothing was composed, so editing stays off.
    if (!editing_ && currentIndex().isValid() &&
        !(event->commitString().isEmpty() && event->preeditString().isEmpty())) {
        switchEditingOn();
    }
    QTableView::inputMethodEvent(event);
}

QWidget* PersonGrid::openEditor() const {
    return currentIndex().isValid() ? indexWidget(currentIndex()) : nullptr;
}

void PersonGrid::commitOpenEditor() {
    if (QWidget* editor = openEditor()) {
        // commitData writes the editor's text into the model before closeEditor removes the
        // editor; NoHint moves to no other cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void PersonGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // Only a left press on a cell can start a row carry; -1 means none.
    pressRow_ = (event->button() == Qt::LeftButton && pressed.isValid()) ? pressed.row() : -1;
    draggingRow_ = false;
    QTableView::mousePressEvent(event);
}

void PersonGrid::mouseMoveEvent(QMouseEvent* event) {
    if (pressRow_ >= 0 && (event->buttons() & Qt::LeftButton)) {
        const QModelIndex over = indexAt(event->position().toPoint());
        // The carry starts only once the pointer is over a different row; inside the pressed row
        // the normal selection goes on.
        if (!draggingRow_ && over.isValid() && over.row() != pressRow_) {
            draggingRow_ = true;
            viewport()->setCursor(Qt::SizeVerCursor);
        }
        if (draggingRow_) {
            return;  // no drag selection while a row is carried
        }
    }
    QTableView::mouseMoveEvent(event);
}

void PersonGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (draggingRow_ && event->button() == Qt::LeftButton) {
        const QModelIndex over = indexAt(event->position().toPoint());
        // Released outside every cell, the target is -1 and no row moves.
        finishRowDrag(over.isValid() ? over.row() : -1);
        return;
    }
    pressRow_ = -1;
    QTableView::mouseReleaseEvent(event);
}

void PersonGrid::finishRowDrag(int targetRow) {
    const int from = pressRow_;
    pressRow_ = -1;
    draggingRow_ = false;
    viewport()->setCursor(Qt::IBeamCursor);
    // The column is kept so the current cell lands in the same column of the moved row.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    commitOpenEditor();
    // Clears the view's own state left from the press.
    setState(QAbstractItemView::NoState);
    if (targetRow < 0 || targetRow == from) {
        return;
    }
    // Table rows are one above grid rows: carrying grid row 2 onto grid row 4 calls
    // moveTableRow(3, 5).
    model_->moveTableRow(from + 1, targetRow + 1);
    setCurrentIndex(model_->index(targetRow, column));
    emit rowMoved();
}

}  // namespace lumivo
