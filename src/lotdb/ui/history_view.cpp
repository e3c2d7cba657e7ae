/*
 * Builds the "Storico" dialog and keeps its widgets in step with one asynchronous HistoryReader.
 * Refresh turns the filter widgets into a HistoryFilter and starts a read. The reader's Answered
 * signal lands in ShowAnswer, which moves the lots into the table model, keeps the totals in
 * shown_ and the period in shownDays_, and redraws the charts. Selecting a row asks the reader
 * again, but only for the hourly figures of that lot's day. Export and print read the model's lots
 * and shownDays_, so they reflect the last answer rather than filters edited since.
 */
#include "lotdb/ui/history_view.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include "lotdb/history_csv.h"
#include "lotdb/ui/history_chart.h"
#include "lotdb/ui/history_reader.h"
#include "lotdb/ui/history_table_model.h"
#include "lotdb/ui/period_widgets.h"
#include "operator/ui/message_box.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

// The first size of the window; the constructor caps it to the screen's available geometry.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
// The program spin box runs from 0 to this; 0 shows "tutti" and means no program filter.
constexpr int kHighestProgram = 9999;

}  // namespace

// The reader and the model are children of the dialog, so Qt deletes them with it. The reader gets
// the database's file path, not the connection.
HistoryView::HistoryView(SqliteDatabase& db, EntryGate& gate, WallClock today, QWidget* parent)
    : QDialog(parent),
      reader_(new HistoryReader(FileOf(db), this)),
      model_(new HistoryTableModel(this))
{
    setObjectName(QStringLiteral("Storico"));
    setWindowTitle(QStringLiteral("Storico"));

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("Lotti"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    // The row height is the font's line height plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // The remark takes the width the other columns leave.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must come after the ResizeToContents call above, which would otherwise override it for
    // the remark column.
    table_->horizontalHeader()->setSectionResizeMode(HistoryTableModel::kRemarkColumn,
                                                     QHeaderView::Stretch);

    totals_ = new QLabel;
    totals_->setObjectName(QStringLiteral("Totali"));
    totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* lots = new QWidget;
    auto* lotsLayout = new QVBoxLayout(lots);
    lotsLayout->setContentsMargins(0, 0, 0, 0);
    lotsLayout->addWidget(table_, 1);
    lotsLayout->addWidget(totals_);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(lots);
    // MakeCharts creates perDay_, calibres_ and hourly_, which DrawCharts and DrawHourly use.
    splitter->addWidget(MakeCharts());
    splitter->setChildrenCollapsible(false);
    // The table pane and the chart pane share extra height 3 to 2.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    QPushButton* exportCsv = Button("EsportaCsv", QStringLiteral("Esporta CSV…"));
    QPushButton* print = Button("Stampa", QStringLiteral("Stampa…"));
    QPushButton* close = Button("Chiudi", QStringLiteral("Chiudi"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportCsv);
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    // MakeFilters creates period_, from_ and until_, so it must run before the dates are set and
    // period_ is connected below.
    layout->addWidget(MakeFilters(gate));
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    const LocalDateTime now = today();
    // Both dates start on the opening day, and until_ copies from_.
    from_->setDate(QDate(now.year, now.month, now.day));
    until_->setDate(from_->date());
    // Called by hand because period_'s index was set in MakeFilters before the connection below
    // existed. With the default month, until_ starts disabled.
    PeriodChanged();

    ConnectAction(gate, exportCsv, &QPushButton::clicked, this, [this](bool) { ChooseCsvFile(); });
    ConnectAction(gate, print, &QPushButton::clicked, this, [this](bool) { ChoosePrinter(); });
    // Closing is wired directly, not through the gate.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ConnectEdit(gate, period_, &QComboBox::currentIndexChanged, this,
                [this](int) { PeriodChanged(); });
    // The selection model exists only because setModel ran on the table above.
    ConnectEdit(gate, table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection&, const QItemSelection&) { SelectionChanged(); });
    connect(reader_, &HistoryReader::Answered, this, [this] { ShowAnswer(); });

    const QRect screen = this->screen()->availableGeometry();
    // With an available screen of 800×600, for example, the dialog opens at 800×600 instead of
    // 1000×700.
    resize(std::min(kWidth, screen.width()), std::min(kHeight, screen.height()));
    // The first read on opening; its results arrive later through ShowAnswer.
    Refresh();
}

HistoryView::~HistoryView() = default;

QWidget* HistoryView::MakeFilters(EntryGate& gate)
{
    period_ = new QComboBox;
    period_->setObjectName(QStringLiteral("Periodo"));
    // Filter and PeriodChanged cast the current index straight to HistoryPeriod, so these items
    // must stay in the enum's order.
    period_->addItems({QStringLiteral("Giorno"), QStringLiteral("Settimana"),
                       QStringLiteral("Mese"), QStringLiteral("Intervallo")});
    // The month so far: what the office asks first.
    period_->setCurrentIndex(static_cast<int>(HistoryPeriod::Month));
    from_ = DateEdit("Dal");
    until_ = DateEdit("Al");
    producer_ = new QLineEdit;
    producer_->setObjectName(QStringLiteral("Produttore"));
    producer_->setPlaceholderText(QStringLiteral("codice o nome"));
    program_ = new QSpinBox;
    program_->setObjectName(QStringLiteral("Programma"));
    program_->setRange(0, kHighestProgram);
    // At 0 the box shows "tutti", and Filter then leaves Program unset.
    program_->setSpecialValueText(QStringLiteral("tutti"));
    binCode_ = new QLineEdit;
    binCode_->setObjectName(QStringLiteral("Cassone"));
    QPushButton* refresh = Button("Aggiorna", QStringLiteral("Aggiorna"));
    // The other buttons come from Button and are not auto-default, so Enter in the dialog presses
    // "Aggiorna".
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
    grid->addWidget(new QLabel(QStringLiteral("Produttore")), 1, 0);
    grid->addWidget(producer_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Programma")), 1, 2, Qt::AlignRight);
    grid->addWidget(program_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Cassone")), 1, 4, Qt::AlignRight);
    grid->addWidget(binCode_, 1, 5);
    // The button spans both rows in column 7. The stretch on the empty column 6 pushes it to the
    // right edge.
    grid->addWidget(refresh, 0, 7, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(6, 1);

    ConnectAction(gate, refresh, &QPushButton::clicked, this, [this](bool) { Refresh(); });
    for (QLineEdit* field : {producer_, binCode_}) {
        // Enter in either text field also starts a read.
        ConnectAction(gate, field, &QLineEdit::returnPressed, this, [this] { Refresh(); });
    }
    return filters;
}

QWidget* HistoryView::MakeCharts()
{
    perDay_ = new HistoryChart(QStringLiteral("KgGiorno"));
    calibres_ = new HistoryChart(QStringLiteral("Calibri"));
    hourly_ = new HistoryChart(QStringLiteral("Orario"));
    auto* charts = new QWidget;
    auto* layout = new QHBoxLayout(charts);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each chart gets equal stretch and at least 200×200 pixels.
    for (HistoryChart* chart : {perDay_, calibres_, hourly_}) {
        chart->setMinimumSize(200, 200);
        layout->addWidget(chart, 1);
    }
    return charts;
}

void HistoryView::PeriodChanged()
{
    const bool range = period_->currentIndex() == static_cast<int>(HistoryPeriod::Range);
    // Only "Intervallo" lets the operator pick the last day; the other periods leave "Al"
    // disabled.
    until_->setEnabled(range);
}

HistoryFilter HistoryView::Filter() const
{
    const auto period = static_cast<HistoryPeriod>(period_->currentIndex());
    // PeriodDays turns the chosen period and the two dates into the first and last day queried.
    const DayRange days = PeriodDays(period, FromQDate(from_->date()), FromQDate(until_->date()));
    HistoryFilter filter;
    filter.FirstDay = days.FirstDay;
    filter.LastDay = days.LastDay;
    // Blanks around the producer and the bin code are dropped, and an empty field gives an empty
    // string.
    filter.Producer = producer_->text().trimmed().toStdString();
    if (program_->value() > 0) {
        filter.Program = program_->value();
    }
    filter.BinCode = binCode_->text().trimmed().toStdString();
    return filter;
}

void HistoryView::Refresh()
{
    const HistoryFilter filter = Filter();
    // The label shows this until ShowAnswer replaces it with the totals or an error.
    totals_->setText(QStringLiteral("Lettura dei lotti…"));
    // The second value is the day of the hourly chart; a new period starts it on its last day.
    reader_->Read({filter, filter.LastDay});
}

bool HistoryView::Busy() const
{
    return reader_->Busy();
}

void HistoryView::ShowAnswer()
{
    const HistoryAnswer& answer = reader_->Answer();
    // On an error only the label changes. The table and the charts keep the previous answer, and
    // the hourly chart is not redrawn.
    if (!answer.Error.empty()) {
        totals_->setText(QStringLiteral("Archivio dei lotti non leggibile: ") +
                         QString::fromStdString(answer.Error));
        return;
    }
    // An answer to a selection-only read may carry no lots; then only the hourly chart is redrawn.
    if (answer.Lots) {
        // The copy lets the lots move into the model while shown_ keeps the rest. shownDays_ comes
        // from the first and last entries of GramsPerDay, not from the filter, and is empty
        // strings when no day was returned.
        History history = *answer.Lots;
        shownDays_ = {history.GramsPerDay.empty() ? std::string() : history.GramsPerDay.front().Day,
                      history.GramsPerDay.empty() ? std::string() : history.GramsPerDay.back().Day};
        model_->SetLots(std::move(history.Lots));
        // history.Lots has already been moved out, so the model is the only holder of the lots.
        shown_ = std::move(history);
        ShowTotals(shown_);
        DrawCharts(shown_);
        if (model_->rowCount() > 0) {
            // Selecting the last row fires selectionChanged, which reaches SelectionChanged and
            // may start an hourly read for that lot's day.
            table_->selectRow(model_->rowCount() - 1);
            table_->scrollToBottom();
        }
    }
    DrawHourly();
}

void HistoryView::ShowTotals(const History& history)
{
    long long pieces = 0;
    // Pieces are summed from the model's lots into a long long, since a long period can exceed an
    // int.
    for (const ClosedLot& lot : model_->Lots()) {
        pieces += lot.TotalPieces;
    }
    totals_->setText(QStringLiteral("Dal %1 al %2     Lotti: %3     Kg: %4     Pezzi: %5")
                         .arg(ShownDay(shownDays_.FirstDay), ShownDay(shownDays_.LastDay))
                         .arg(model_->rowCount())
                         .arg(ShownKilograms(history.TotalGrams))
                         .arg(QLocale(QLocale::Italian, QLocale::Italy).toString(pieces)));
}

void HistoryView::DrawCharts(const History& history)
{
    QStringList days;
    QList<qreal> perDay;
    // Up to 31 days, each label keeps the first two characters of the shown day; longer periods
    // keep five. Grams become kilograms, so 1250000 g plots as 1250.
    const bool oneMonth = history.GramsPerDay.size() <= 31;
    for (const DayWeight& day : history.GramsPerDay) {
        days.append(ShownDay(day.Day).left(oneMonth ? 2 : 5));
        perDay.append(static_cast<qreal>(day.Grams) / 1000.0);
    }
    perDay_->Draw(QStringLiteral("Kg per giorno"), days, perDay);

    QStringList calibres;
    QList<qreal> perCalibre;
    // The calibres are labelled from 1, so index 0 shows as "1".
    for (int calibre = 0; calibre < kLotCalibres; ++calibre) {
        calibres.append(QString::number(calibre + 1));
        perCalibre.append(static_cast<qreal>(history.CalibreGrams[calibre]) / 1000.0);
    }
    calibres_->Draw(QStringLiteral("Kg per calibro"), calibres, perCalibre);
}

void HistoryView::DrawHourly()
{
    const HistoryAnswer& answer = reader_->Answer();
    QStringList hours;
    QList<qreal> kilograms;
    // There are always 24 bars, labelled 0 to 23, and the reader already supplies kilograms.
    for (int hour = 0; hour < 24; ++hour) {
        hours.append(QString::number(hour));
        kilograms.append(answer.HourlyKilograms[hour]);
    }
    hourly_->Draw(QStringLiteral("Kg per ora del %1").arg(ShownDay(answer.HourlyDay)), hours,
                  kilograms);
}

void HistoryView::SelectionChanged()
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    // With single selection, the first selected row is the only one.
    if (rows.isEmpty()) {
        return;
    }
    // The first ten characters of ClosedAt are its day part, compared with the reader's day in the
    // same text form.
    const std::string day =
        model_->Lots()[static_cast<std::size_t>(rows.front().row())].ClosedAt.substr(0, 10);
    // This skips a read when the lot is on the day already drawn, as with the last lot selected
    // after a fresh period.
    if (day != reader_->Answer().HourlyDay) {
        // Passing no filter asks only for the hourly figures of that day.
        reader_->Read({std::nullopt, day});
    }
}

void HistoryView::ExportCsv(const QString& file)
{
    try {
        // Exports the lots of the last answer. Only HistoryCsvError is caught and shown; other
        // exceptions propagate.
        WriteHistoryCsv(file.toStdString(), model_->Lots());
    } catch (const HistoryCsvError& error) {
        ShowMessageBox(this, MessageKind::Error, FromQString(QString::fromStdString(error.what())));
    }
}

void HistoryView::ChooseCsvFile()
{
    // The name uses the raw database days, "storico_<first>_<last>.csv", and becomes
    // "storico__.csv" before any day has been shown.
    const QString suggested = QStringLiteral("storico_%1_%2.csv")
                                  .arg(QString::fromStdString(shownDays_.FirstDay),
                                       QString::fromStdString(shownDays_.LastDay));
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Esporta CSV"), suggested, QStringLiteral("File CSV (*.csv)"));
    // A cancelled dialog returns an empty name, and nothing is written.
    if (!file.isEmpty()) {
        ExportCsv(file);
    }
}

void HistoryView::Print(QPrinter& printer) const
{
    const QStringList headers = HistoryTableModel::Headers();
    // Every header and cell is HTML-escaped. Figure columns are right-aligned, and no cell wraps.
    QString html = QStringLiteral("<h3>Storico dei lotti dal %1 al %2</h3>")
                       .arg(ShownDay(shownDays_.FirstDay), ShownDay(shownDays_.LastDay));
    html += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
    for (const QString& header : headers) {
        html += QStringLiteral("<th>%1</th>").arg(header.toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    for (const ClosedLot& lot : model_->Lots()) {
        html += QStringLiteral("<tr>");
        const QStringList cells = HistoryTableModel::Cells(lot);
        for (int column = 0; column < cells.size(); ++column) {
            html +=
                QStringLiteral("<td style=\"white-space:nowrap\"%1>%2</td>")
                    .arg(HistoryTableModel::IsFigure(column) ? QStringLiteral(" align=\"right\"")
                                                             : QString(),
                         cells[column].toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    // The label's current text is printed as it stands, including a reading or error message if
    // one is showing.
    html += QStringLiteral("</table><p>%1</p>").arg(totals_->text().toHtmlEscaped());
    QTextDocument document;
    QFont font = document.defaultFont();
    // An 8-point font helps the whole table fit the page width.
    font.setPointSize(8);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.print(&printer);
}

void HistoryView::ChoosePrinter()
{
    // The printout is made only if the operator accepts the print dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Storico"));
    // The table's columns read whole across the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        Print(printer);
    }
}

}  // namespace ortavel
