// The lots of the "Storico" view as the table shows them, one row per lot, read straight from
// the history so that a long period draws only the rows in sight.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "lotdb/closed_lot.h"

namespace ortavel {

class HistoryTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    static constexpr int kRemarkColumn = 3;

    void SetLots(std::vector<ClosedLot> lots);
    const std::vector<ClosedLot>& Lots() const { return lots_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The cells of a row as the table shows them, for the printout.
    static QStringList Headers();
    static QStringList Cells(const ClosedLot& lot);
    static bool IsFigure(int column);

private:
    std::vector<ClosedLot> lots_;
};

// "dd/mm/yyyy hh:mm" of a "YYYY-MM-DD HH:MM:SS" time; what is not one, as it is.
QString ShownTime(const std::string& time);
// Kilograms with three decimals and the Italian separators.
QString ShownKilograms(long long grams);

}  // namespace ortavel
