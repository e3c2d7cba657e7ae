/*
 * The "Eventi" dialog: a row of filters, a table backed by EventTableModel, a count label and the
 * CSV and close buttons, with the events read through a BackgroundQuery of its own. Refresh turns
 * the filter widgets into an EventFilter and asks the query with a copy of it. QueryEvents runs on
 * the worker's connection, and the Answer it returns runs back on the dialog's thread, where
 * ShowEvents loads the rows into the model and records the filter in shown_. A failure changes
 * only the count label. The CSV export writes the rows the model holds, and the suggested file
 * name comes from shown_'s days.
 */
#include "lotdb/ui/event_view.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "lotdb/event_csv.h"
#include "lotdb/sqlite_database.h"
#include "lotdb/ui/background_query.h"
#include "lotdb/ui/period_widgets.h"
#include "operator/ui/message_box.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

// The events as the table shows them: time to the second, severity, kind, text.
class EventTableModel : public QAbstractTableModel {
public:
    // The values are the model's column indices, also used to size the header sections in the
    // constructor; Count is the number of columns, so a new column goes before it.
    enum Column { Time, Severity, Kind, Text, Count };

    using QAbstractTableModel::QAbstractTableModel;

    // The reset brackets the swap, so that the view drops its rows and selection before the vector
    // changes under it; the caller's vector is moved in, not copied.
    void SetEvents(std::vector<StoredEvent> events)
    {
        beginResetModel();
        events_ = std::move(events);
        endResetModel();
    }
    const std::vector<StoredEvent>& Events() const { return events_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has rows, and no row has children.
        return parent.isValid() ? 0 : static_cast<int>(events_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : Count;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An index past the end of the vector, for example one kept from before a reset, gets no
        // data instead of reading out of range.
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const StoredEvent& event = events_[static_cast<std::size_t>(index.row())];
        switch (role) {
            case Qt::DisplayRole:
                return Cell(event, index.column());
            case Qt::ToolTipRole:
                // A text longer than its column reads whole here.
                return index.column() == Text ? QString::fromStdString(event.Text) : QVariant();
            // Info has no colour, so those rows keep the table's own background.
            case Qt::BackgroundRole:
                if (const auto colour = SeverityColour(event.Severity)) {
                    return *colour;
                }
                return {};
            // White text on the red alarm rows and black text on the amber warning rows keep them
            // readable; Info keeps the default colour.
            case Qt::ForegroundRole:
                if (event.Severity == EventSeverity::Alarm) {
                    return QColor(Qt::white);
                }
                if (event.Severity == EventSeverity::Warning) {
                    return QColor(Qt::black);
                }
                return {};
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        // Built once. value() gives an empty string for any section outside 0..3, so headers with
        // no title stay blank.
        static const QStringList headers = {QStringLiteral("Data e ora"), QStringLiteral("Gravità"),
                                            QStringLiteral("Tipo"), QStringLiteral("Testo")};
        return headers.value(section);
    }

private:
    // Each case returns the text for one column. Time reorders a stored "YYYY-MM-DD HH:MM:SS" into
    // day/month/year followed by the time, using characters 8-9, 5-6, 0-3 and 11-18. A value
    // shorter than 19 characters, or without dashes at positions 4 and 7, shows as stored.
    static QString Cell(const StoredEvent& event, int column)
    {
        switch (column) {
            case Time: {
                const std::string& at = event.At;
                if (at.size() < 19 || at[4] != '-' || at[7] != '-') {
                    return QString::fromStdString(at);
                }
                return QString::fromStdString(at.substr(8, 2) + "/" + at.substr(5, 2) + "/" +
                                              at.substr(0, 4) + " " + at.substr(11, 8));
            }
            case Severity:
                return QString::fromLatin1(EventSeverityText(event.Severity));
            case Kind:
                return QString::fromLatin1(EventKindText(event.Kind));
            case Text:
                return QString::fromStdString(event.Text);
            default:
                return {};
        }
    }

    std::vector<StoredEvent> events_;
};

namespace {

// The preferred window size in pixels; the constructor caps it by the screen's available area.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// The kinds offered by the "Tipo" filter, in this order, and measured for the width of the Kind
// column; a kind missing here can be neither picked nor measured.
constexpr EventKind kKinds[] = {
    EventKind::Program,     EventKind::Lot,    EventKind::Download, EventKind::Unit,
    EventKind::Reader,      EventKind::Colour, EventKind::Remote,   EventKind::Setting,
    EventKind::Calibration, EventKind::Print,  EventKind::Database, EventKind::Alarm,
    EventKind::Access,
};

}  // namespace

// Info, and any value not listed, falls out of the switch to no colour.
std::optional<QColor> SeverityColour(EventSeverity severity)
{
    switch (severity) {
        case EventSeverity::Alarm:
            return QColor(0xC6, 0x28, 0x28);
        case EventSeverity::Warning:
            return QColor(0xFF, 0xC1, 0x07);
        case EventSeverity::Info:
            break;
    }
    return std::nullopt;
}

// query_ and model_ are children of the dialog, and the query opens its own connection on db's
// file, with the dialog answering its failures. The order matters: MakeFilters creates from_ and
// until_ before their dates are set, and Refresh comes last because Filter reads every filter
// widget.
EventView::EventView(SqliteDatabase& db, EntryGate& gate, WallClock today, QWidget* parent)
    : QDialog(parent),
      query_(new BackgroundQuery(FileOf(db), *this, this)),
      model_(new EventTableModel(this))
{
    setObjectName(QStringLiteral("Eventi"));
    setWindowTitle(QStringLiteral("Eventi"));

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("Elenco"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // A fixed row height (font height plus 6 pixels) spares the table from measuring each row.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // The text takes the width the other columns leave; theirs fit their widest value, known
    // beforehand, so that thousands of rows are never measured.
    QHeaderView* header = table_->horizontalHeader();
    const QFontMetrics metrics = table_->fontMetrics();
    // Each fixed column gets about four average characters of room beyond its widest text.
    const int padding = 4 * metrics.averageCharWidth();
    // All sections become fixed first; Text alone is then switched to stretch, so it takes
    // whatever width is left.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(
        EventTableModel::Time,
        metrics.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + padding);
    header->resizeSection(EventTableModel::Severity,
                          metrics.horizontalAdvance(QStringLiteral("Gravità")) + padding);
    // The Kind column fits the wider of its header and the longest text of any kind in kKinds.
    int kindWidth = metrics.horizontalAdvance(QStringLiteral("Tipo"));
    for (const EventKind kind : kKinds) {
        kindWidth = std::max(kindWidth,
                             metrics.horizontalAdvance(QString::fromLatin1(EventKindText(kind))));
    }
    header->resizeSection(EventTableModel::Kind, kindWidth + padding);
    header->setSectionResizeMode(EventTableModel::Text, QHeaderView::Stretch);

    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("Conteggio"));

    QPushButton* exportCsv = Button("EsportaCsv", QStringLiteral("Esporta CSV…"));
    QPushButton* close = Button("Chiudi", QStringLiteral("Chiudi"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportCsv);
    buttons->addWidget(count_, 1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeFilters(gate));
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // Both dates start on the day today() gives. until_ stays disabled until the period chosen is
    // the range.
    const LocalDateTime now = today();
    from_->setDate(QDate(now.year, now.month, now.day));
    until_->setDate(from_->date());
    until_->setEnabled(false);

    ConnectAction(gate, exportCsv, &QPushButton::clicked, this, [this](bool) { ChooseCsvFile(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The combo's index is compared as a HistoryPeriod, so the items added in MakeFilters must
    // follow that enum's order.
    ConnectEdit(gate, period_, &QComboBox::currentIndexChanged, this, [this](int index) {
        until_->setEnabled(index == static_cast<int>(HistoryPeriod::Range));
    });

    // On a screen smaller than 1000x700 the window fits the available area instead.
    const QRect screen = this->screen()->availableGeometry();
    resize(std::min(kWidth, screen.width()), std::min(kHeight, screen.height()));
    Refresh();
}

EventView::~EventView() = default;

// Creates the filter widgets and stores them in the members, so it must run before anything reads
// them. The kind combo starts with "tutti", which carries no data, and then lists each kind with
// its enum value as data. The severity combo has no entry for all severities; its first item,
// Info, is selected by default and lets every severity through.
QWidget* EventView::MakeFilters(EntryGate& gate)
{
    period_ = new QComboBox;
    period_->setObjectName(QStringLiteral("Periodo"));
    period_->addItems({QStringLiteral("Giorno"), QStringLiteral("Settimana"),
                       QStringLiteral("Mese"), QStringLiteral("Intervallo")});
    from_ = DateEdit("Dal");
    until_ = DateEdit("Al");
    kind_ = new QComboBox;
    kind_->setObjectName(QStringLiteral("Tipo"));
    kind_->addItem(QStringLiteral("tutti"));
    for (const EventKind kind : kKinds) {
        kind_->addItem(QString::fromLatin1(EventKindText(kind)), static_cast<int>(kind));
    }
    severity_ = new QComboBox;
    severity_->setObjectName(QStringLiteral("Gravita"));
    for (const EventSeverity severity :
         {EventSeverity::Info, EventSeverity::Warning, EventSeverity::Alarm}) {
        severity_->addItem(QString::fromLatin1(EventSeverityText(severity)),
                           static_cast<int>(severity));
    }
    text_ = new QLineEdit;
    text_->setObjectName(QStringLiteral("Testo"));
    text_->setPlaceholderText(QStringLiteral("parte del testo"));
    QPushButton* refresh = Button("Aggiorna", QStringLiteral("Aggiorna"));
    refresh->setDefault(true);

    auto* filters = new QWidget;
    auto* grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Periodo")), 0, 0);
    grid->addWidget(period_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dal")), 0, 2, Qt::AlignRight);
    grid->addWidget(from_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Al")), 0, 4, Qt::AlignRight);
    grid->addWidget(until_, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Tipo")), 1, 0);
    grid->addWidget(kind_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Gravità minima")), 1, 2, Qt::AlignRight);
    grid->addWidget(severity_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Testo")), 1, 4, Qt::AlignRight);
    // The text box spans grid columns 5 and 6, and column 6 takes the spare width. The refresh
    // button spans both rows at column 7.
    grid->addWidget(text_, 1, 5, 1, 2);
    grid->addWidget(refresh, 0, 7, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(6, 1);

    // Refresh runs both from the button and from Enter in the text box.
    ConnectAction(gate, refresh, &QPushButton::clicked, this, [this](bool) { Refresh(); });
    ConnectAction(gate, text_, &QLineEdit::returnPressed, this, [this] { Refresh(); });
    return filters;
}

EventFilter EventView::Filter() const
{
    // The period index is cast straight to HistoryPeriod, and PeriodDays turns it and the two
    // dates into the first and last day.
    const auto period = static_cast<HistoryPeriod>(period_->currentIndex());
    const DayRange days = PeriodDays(period, FromQDate(from_->date()), FromQDate(until_->date()));
    EventFilter filter;
    filter.FirstDay = days.FirstDay;
    filter.LastDay = days.LastDay;
    // Index 0 is "tutti", which leaves Kind unset so that no kind is filtered out.
    if (kind_->currentIndex() > 0) {
        filter.Kind = static_cast<EventKind>(kind_->currentData().toInt());
    }
    filter.MinimumSeverity = static_cast<EventSeverity>(severity_->currentData().toInt());
    // Surrounding spaces are trimmed, so text made only of spaces filters nothing.
    filter.Text = text_->text().trimmed().toStdString();
    return filter;
}

// The filter is captured by value when asked, so widgets changed afterwards do not alter the
// query. The outer lambda runs on the worker, and QueryEvents runs there. The inner lambda carries
// the filter and the rows back and runs on the helper's thread, the only place where it may touch
// this. The label keeps the reading text until an answer or a failure replaces it.
void EventView::Refresh()
{
    count_->setText(QStringLiteral("Lettura degli eventi…"));
    query_->Ask([this, filter = Filter()](SqliteDatabase& db) -> BackgroundQuery::Answer {
        return [this, filter, events = QueryEvents(db, filter)]() mutable {
            ShowEvents(filter, std::move(events));
        };
    });
}

bool EventView::Busy() const
{
    return query_->Busy();
}

void EventView::ShowEvents(const EventFilter& filter, std::vector<StoredEvent> events)
{
    // shown_ changes only together with the rows, so the CSV name matches the table.
    shown_ = filter;
    const int count = static_cast<int>(events.size());
    model_->SetEvents(std::move(events));
    QString text = QStringLiteral("Dal %1 al %2     Eventi: %3")
                       .arg(ShownDay(shown_.FirstDay), ShownDay(shown_.LastDay))
                       .arg(count);
    // A count that reaches the filter's Limit is marked as "i più recenti".
    if (count >= shown_.Limit) {
        text += QStringLiteral(" (i più recenti)");
    }
    count_->setText(text);
}

// The table and shown_ keep the previous answer; only the label tells of the failure.
void EventView::QueryFailed(const std::string& error)
{
    count_->setText(QStringLiteral("Archivio degli eventi non leggibile: ") +
                    QString::fromStdString(error));
}

void EventView::ExportCsv(const QString& file)
{
    // Writes the rows the model holds. Only CsvFileError is reported in a message box; any other
    // exception passes to the caller.
    try {
        WriteEventCsv(file.toStdString(), model_->Events());
    } catch (const CsvFileError& error) {
        ShowMessageBox(this, MessageKind::Error, FromQString(QString::fromStdString(error.what())));
    }
}

void EventView::ChooseCsvFile()
{
    // Named after the shown period's first and last days, as stored in shown_.
    const QString suggested =
        QStringLiteral("eventi_%1_%2.csv")
            .arg(QString::fromStdString(shown_.FirstDay), QString::fromStdString(shown_.LastDay));
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Esporta CSV"), suggested, QStringLiteral("File CSV (*.csv)"));
    // An empty name means the dialog was cancelled, so nothing is written.
    if (!file.isEmpty()) {
        ExportCsv(file);
    }
}

}  // namespace ortavel
