#include "ui/dialogs/person_grid_model.h"

#include <utility>

#include "platform/qt/text_bridge.h"

namespace lumivo {

PersonGridModel::PersonGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void PersonGridModel::setTable(const PersonTable& table) {
    beginResetModel();
    table_ = table;
    endResetModel();
}

void PersonGridModel::setCell(int tableRow, int column, std::string text) {
    table_.setCell(tableRow, column, std::move(text));
    if (tableRow == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    QModelIndex changed = index(tableRow - 1, column);
    emit dataChanged(changed, changed);
}

void PersonGridModel::moveTableRow(int from, int to) {
    if (from == to || !PersonTable::IsPersonRow(from) || !PersonTable::IsPersonRow(to)) {
        return;
    }
    // Qt's destination is the row before which the moved row lands, counted before the move.
    const int destination = to > from ? to : to - 1;
    beginMoveRows(QModelIndex(), from - 1, from - 1, QModelIndex(), destination);
    table_.moveRow(from, to);
    endMoveRows();
}

int PersonGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PersonTable::kRows - 1;
}

int PersonGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PersonTable::kColumns;
}

QVariant PersonGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return ToQString(table_.cell(tableRow(index), index.column()));
}

QVariant PersonGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= PersonTable::kColumns) {
        return {};
    }
    return ToQString(table_.cell(0, section));
}

Qt::ItemFlags PersonGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool PersonGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    // A table file keeps one row per line, so a line break pasted into a cell becomes a blank;
    // written as it is, it would split the row in two at the next load.
    QString text = value.toString();
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text == data(index, Qt::EditRole).toString()) {
        return true;  // unchanged: keep the cell's bytes as they are
    }
    setCell(tableRow(index), index.column(), FromQString(text));
    emit cellEdited();
    return true;
}

}  // namespace lumivo
