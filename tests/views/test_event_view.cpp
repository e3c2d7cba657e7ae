// The "Eventi" view over a lot database of two days of events: the filters reach the table,
// the rows take their severity's colour, the CSV of what is shown; the view on a 1024x768
// screen. With ORTAVEL_SCREENSHOTS naming a folder, the view is saved there as a picture.
#include "lotdb/ui/event_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "lotdb/event_csv.h"
#include "lotdb/open_handles.h"
#include "operator/entry_gate.h"
#include "support/lot_schema_database.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "view_test_support.h"

namespace ortavel {
namespace {

using view_tests::MessageBoxAnswerer;

const QSize kSmallScreen(1024, 768);

// Pads a non-negative number to two digits, so 7 becomes "07" and 14 stays "14", as the stored
// timestamps need.
std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// About two hundred events over 26 and 27 March, every kind and severity, some texts long.
std::vector<StoredEvent> TwoDays()
{
    // Ten samples, cycled so each repeats ten times a day; only the Unit Warning sample holds
    // "risponde", which the filter test relies on.
    const struct {
        EventKind Kind;
        EventSeverity Severity;
        const char* Text;
    } samples[] = {
        {EventKind::Program, EventSeverity::Info, "avvio"},
        {EventKind::Lot, EventSeverity::Info,
         "partita chiusa: bolla 0042, Società Agricola Sud, 12.345,678 kg, cassone 8001234500017"},
        {EventKind::Unit, EventSeverity::Warning, "centralina non risponde"},
        {EventKind::Unit, EventSeverity::Info, "centralina di nuovo in linea dopo 2 min 14 s"},
        {EventKind::Alarm, EventSeverity::Alarm, "allarme attivo: centralina silenziosa"},
        {EventKind::Setting, EventSeverity::Info,
         "impostazione [Colore] Velocità cambiata da 3 a 4 (Installazione)"},
        {EventKind::Reader, EventSeverity::Warning, "lettore scollegato"},
        {EventKind::Remote, EventSeverity::Info, "accesso remoto da 127.0.0.1: riuscito"},
        {EventKind::Print, EventSeverity::Info, "stampa nel file bolla_0042.pdf"},
        {EventKind::Database, EventSeverity::Alarm, "database centrale non raggiungibile"},
    };
    std::vector<StoredEvent> events;
    for (int day = 26; day <= 27; ++day) {
        for (int i = 0; i < 100; ++i) {
            // i % 10 picks the sample, so row i = 99 takes the last one, "database centrale non
            // raggiungibile", the newest event of a day.
            const auto& sample = samples[i % std::size(samples)];
            // Events start at 06:00 and come seven minutes apart; i = 99 gives 360 + 693 = 1053
            // minutes, 17:33, with seconds 99 % 60 = 39, so the newest event is "17:33:39" and
            // every day's events stay in time order.
            const int minutes = 6 * 60 + i * 7;
            // Timestamps are stored as "YYYY-MM-DD HH:MM:SS"; the day needs no padding because it
            // is 26 or 27.
            events.push_back({"2026-03-" + std::to_string(day) + " " + TwoDigits(minutes / 60) +
                                  ":" + TwoDigits(minutes % 60) + ":" + TwoDigits(i % 60),
                              sample.Kind, sample.Severity, sample.Text});
        }
    }
    return events;
}

// Members are built in declaration order: the database is filled before the view opens on it, and
// the gate before the view that takes it.
class EventViewTest : public ::testing::Test {
protected:
    // The view queries as soon as it is built, so every test starts from its first answer.
    EventViewTest() { WaitForAnswer(); }

    template <class Widget>
    Widget* Find(const char* name) const
    {
        // A missing name fails the test with that name, but the null pointer is still returned.
        auto* widget = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The query runs on a worker; the wait allows ten seconds, then queued events run once more
    // before the table is read.
    void WaitForAnswer()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view.Busy(); }, 10'000));
        QCoreApplication::processEvents();
    }

    void Refresh()
    {
        Find<QPushButton>("Aggiorna")->click();
        WaitForAnswer();
    }

    const QAbstractItemModel& Table() const { return *Find<QTableView>("Elenco")->model(); }
    int Rows() const { return Table().rowCount(); }
    QVariant Cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return Table().data(Table().index(row, column), role);
    }

    testing::TempFolder folder;
    // The events are recorded through a separate store before any view exists, so the view's first
    // query already sees all two hundred.
    std::unique_ptr<SqliteDatabase> db = [this] {
        auto made = testing::MakeLotSchemaDatabase(folder / "lotti.db");
        EventStore(*made).Record(TwoDays());
        return made;
    }();
    testing::ScriptedUi ui;
    EntryGate gate{ui};
    // The clock is fixed at 27 March 18:00, so "today" is the 27th and the opening query finds
    // that day's 100 events.
    EventView view{*db, gate, [] { return LocalDateTime{2026, 3, 27, 18, 0, 0}; }};
};

TEST_F(EventViewTest, OpensOnTodayNewestFirstAndFollowsTheFilters)
{
    // Row 0 is the newest event, i = 99 on the 27th, with its time shown as dd/MM/yyyy.
    ASSERT_EQ(Rows(), 100);
    EXPECT_EQ(Cell(0, 0).toString().toStdString(), "27/03/2026 17:33:39");
    EXPECT_EQ(Cell(0, 3).toString().toStdString(), "database centrale non raggiungibile");
    EXPECT_TRUE(Find<QLabel>("Conteggio")->text().contains(QStringLiteral("Eventi: 100")));

    // In "Intervallo" only the start date is set; the expected query below ends on the 27th.
    Find<QComboBox>("Periodo")->setCurrentText(QStringLiteral("Intervallo"));
    Find<QDateEdit>("Dal")->setDate(QDate(2026, 3, 26));
    Find<QComboBox>("Tipo")->setCurrentText(QStringLiteral("centralina"));
    Find<QComboBox>("Gravita")->setCurrentText(QStringLiteral("avviso"));
    // The filter text is typed in upper case and checked against a lower-case query with the same
    // twenty rows.
    Find<QLineEdit>("Testo")->setText(QStringLiteral("RISPONDE"));
    Refresh();
    const std::vector<StoredEvent> expected = QueryEvents(
        *db, {"2026-03-26", "2026-03-27", EventKind::Unit, EventSeverity::Warning, "risponde"});
    // One Unit Warning sample per ten events gives 10 a day, 20 over both days.
    ASSERT_EQ(expected.size(), 20u);
    ASSERT_EQ(Rows(), 20);
    for (int row = 0; row < Rows(); ++row) {
        EXPECT_EQ(Cell(row, 1).toString(), QStringLiteral("avviso"));
        EXPECT_EQ(Cell(row, 2).toString(), QStringLiteral("centralina"));
    }
    EXPECT_TRUE(Cell(Rows() - 1, 0).toString().startsWith(QStringLiteral("26/03/2026")));
}

TEST_F(EventViewTest, RowsTakeTheirSeverityColour)
{
    // Keyed by the severity shown, each entry keeps the text column's background of the last row
    // with that severity.
    std::map<QString, QVariant> background;
    for (int row = 0; row < Rows(); ++row) {
        background[Cell(row, 1).toString()] = Cell(row, 3, Qt::BackgroundRole);
    }
    EXPECT_EQ(background[QStringLiteral("allarme")].value<QColor>(),
              *SeverityColour(EventSeverity::Alarm));
    EXPECT_EQ(background[QStringLiteral("avviso")].value<QColor>(),
              *SeverityColour(EventSeverity::Warning));
    // Info rows keep the table's own background, so their role data holds no value.
    EXPECT_FALSE(background[QStringLiteral("info")].isValid());
    // Warning must be strongly red and alarm clearly redder than green, whatever exact colours
    // SeverityColour returns.
    EXPECT_GT(SeverityColour(EventSeverity::Warning)->red(), 200);
    EXPECT_GT(SeverityColour(EventSeverity::Alarm)->red(),
              3 * SeverityColour(EventSeverity::Alarm)->green());
}

TEST_F(EventViewTest, ExportsTheShownEventsAndSaysInItalianWhenItCannot)
{
    // The period stays on today, so only the 27th's alarm events are shown and exported.
    Find<QComboBox>("Gravita")->setCurrentText(QStringLiteral("allarme"));
    Refresh();
    // The file must equal EventCsv over the same query the view ran.
    view.ExportCsv(QString::fromStdString((folder / "eventi.csv").string()));
    EXPECT_EQ(folder.Read("eventi.csv"),
              EventCsv(QueryEvents(
                  *db, {"2026-03-27", "2026-03-27", std::nullopt, EventSeverity::Alarm, ""})));

    MessageBoxAnswerer answerer(QMessageBox::Ok);
    // The folder "manca" does not exist, so writing fails and the view reports it in one message
    // box.
    view.ExportCsv(QString::fromStdString((folder / "manca" / "eventi.csv").string()));
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(answerer.Seen()[0].Text.startsWith(QStringLiteral("Impossibile scrivere il file")))
        << answerer.Seen()[0].Text.toStdString();
}

TEST_F(EventViewTest, FitsASmallScreenWithTheTextsWhole)
{
    // A week back from the 27th takes in both days, all 200 events.
    Find<QComboBox>("Periodo")->setCurrentText(QStringLiteral("Settimana"));
    Refresh();
    ASSERT_EQ(Rows(), 200);
    // The size the view takes on such a screen, whatever the test platform's screen is.
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_LE(view.width(), kSmallScreen.width());
    EXPECT_LE(view.height(), kSmallScreen.height());
    // Every visible child must lie wholly inside the view.
    const QRect shown = view.rect();
    for (const QWidget* widget : view.findChildren<QWidget*>()) {
        if (widget->isVisible()) {
            const QRect placed(widget->mapTo(&view, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(shown.contains(placed)) << widget->objectName().toStdString();
        }
    }
    // Every cell's text fits its column: the longest event text in this sample too; a longer one
    // reads whole in its tooltip.
    const QTableView* table = Find<QTableView>("Elenco");
    for (int row = 0; row < Rows(); ++row) {
        for (int column = 0; column < Table().columnCount(); ++column) {
            const int needed = table->fontMetrics().horizontalAdvance(Cell(row, column).toString());
            EXPECT_LT(needed, table->columnWidth(column)) << row << " " << column;
        }
        // The text column's tooltip repeats the whole text.
        EXPECT_EQ(Cell(row, 3, Qt::ToolTipRole), Cell(row, 3));
    }
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(view.grab().save(QDir(pictures).filePath(QStringLiteral("eventi.png"))));
    }
}

// Closing the view while its query runs returns at once. The query waits here for a lock that
// another connection holds, so its worker cannot have ended when the view is gone; it ends by
// itself, closing its connection to the file, once the lock is released.
TEST_F(EventViewTest, ClosingWhileTheQueryRunsDoesNotWaitForIt)
{
    const std::filesystem::path file = folder / "lotti.db";
    SqliteDatabase holder(file);
    holder.Execute("BEGIN EXCLUSIVE");
    // Counted with the fixture's view and the holder already connected to the file.
    const int before = testing::OpenHandles(file);
    auto closing =
        std::make_unique<EventView>(*db, gate, [] { return LocalDateTime{2026, 3, 27, 18, 0, 0}; });
    // The new view's worker has opened its own connection and now waits on the lock.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing::OpenHandles(file) > before; }));

    closing.reset();
    EXPECT_GT(testing::OpenHandles(file), before) << "the view waited for its query";
    holder.Execute("COMMIT");
    // Committing releases the lock, and the worker ends by itself, closing its connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return testing::OpenHandles(file) == before; }, 10'000));
}

}  // namespace
}  // namespace ortavel
