#pragma once

#include <QAbstractTableModel>

#include "table/person_table.h"

namespace lumivo {

// Shows a PersonTable in a grid: table row 0 as the column titles, rows 1..5 as the grid rows.
// The table stays the one source of the texts: a cell is rewritten only when the user's text
// differs from what the cell shows, so cells the user did not change keep their exact bytes.
class PersonGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit PersonGridModel(QObject* parent = nullptr);

    const PersonTable& table() const { return table_; }
    void setTable(const PersonTable& table);

    // Table coordinates (row 0 = the titles).
    void setCell(int tableRow, int column, std::string text);
    // Moves a person row (1..5) to another place; the rows between shift by one.
    void moveTableRow(int from, int to);

    static int tableRow(const QModelIndex& index) { return index.row() + 1; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // The user changed a cell's text through the editor.
    void cellEdited();

  private:
    PersonTable table_;
};

}  // namespace lumivo
