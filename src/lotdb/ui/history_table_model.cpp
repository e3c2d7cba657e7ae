#include "lotdb/ui/history_table_model.h"

#include <QLocale>

namespace ortavel {

namespace {

// The order must match the lists that Headers and Cells return. The static_assert keeps the
// header's kRemarkColumn on the Remark column.
enum Column { ClosedAt, Note, Producer, Remark, Bin, Program, Kilograms, Quintals, Count };
static_assert(Remark == HistoryTableModel::kRemarkColumn);

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Joined with a space only when both parts are present; otherwise whichever part is present, or
// empty text.
QString Joined(const std::string& code, const std::string& name)
{
    if (code.empty() || name.empty()) {
        return Utf8(code + name);
    }
    return Utf8(code + " " + name);
}

}  // namespace

QString ShownTime(const std::string& time)
{
    // Needs at least 16 characters, with separators at positions 4, 7 and 10. It drops the seconds
    // and shows characters 8-9, 5-6, 0-3 and then 11-15.
    if (time.size() < 16 || time[4] != '-' || time[7] != '-' || time[10] != ' ') {
        return Utf8(time);
    }
    return Utf8(time.substr(8, 2) + "/" + time.substr(5, 2) + "/" + time.substr(0, 4) + " " +
                time.substr(11, 5));
}

QString ShownKilograms(long long grams)
{
    // Example: 1234567 grams gives 1234.567, shown as "1.234,567" with the Italian separators.
    return QLocale(QLocale::Italian, QLocale::Italy)
        .toString(static_cast<double>(grams) / 1000.0, 'f', 3);
}

void HistoryTableModel::SetLots(std::vector<ClosedLot> lots)
{
    beginResetModel();
    lots_ = std::move(lots);
    endResetModel();
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lots_.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QStringList HistoryTableModel::Headers()
{
    return {QStringLiteral("Chiusa il"), QStringLiteral("Bolla"),   QStringLiteral("Produttore"),
            QStringLiteral("Note"),      QStringLiteral("Cassone"), QStringLiteral("Programma"),
            QStringLiteral("Kg"),        QStringLiteral("Q.li/ora")};
}

QStringList HistoryTableModel::Cells(const ClosedLot& lot)
{
    // A program number of 0 or less shows the name alone.
    const QString program = lot.WorkProgram > 0
                                ? Joined(std::to_string(lot.WorkProgram), lot.WorkProgramName)
                                : Utf8(lot.WorkProgramName);
    return {ShownTime(lot.ClosedAt),
            Utf8(lot.NoteNumber),
            Joined(lot.ProducerCode, lot.ProducerName),
            Utf8(lot.Remark).simplified(),
            Utf8(lot.BinCode),
            program,
            ShownKilograms(lot.TotalGrams),
            QLocale(QLocale::Italian, QLocale::Italy).toString(lot.HourlyQuintals, 'f', 2)};
}

bool HistoryTableModel::IsFigure(int column)
{
    return column == Kilograms || column == Quintals;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        // The figures are right-aligned; the rest are left-aligned, all centred vertically.
        return QVariant::fromValue(Qt::Alignment(
            (IsFigure(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    // Builds the whole row for each cell asked for; value() gives empty text for a column outside
    // the list.
    return Cells(lots_[static_cast<std::size_t>(index.row())]).value(index.column());
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        // Roles and orientations other than horizontal display text fall back to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return Headers().value(section);
}

}  // namespace ortavel
