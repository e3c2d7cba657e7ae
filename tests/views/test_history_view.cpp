// The "Storico" view over a lot database of four weeks: the period and the filters reach the
// table, the totals and the charts; the CSV and the printout; the view on a 1024x768 screen.
// With ORTAVEL_SCREENSHOTS naming a folder, the view is saved there as pictures.
#include "lotdb/ui/history_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "lotdb/history_csv.h"
#include "lotdb/history_period.h"
#include "lotdb/history_rows.h"
#include "lotdb/open_handles.h"
#include "operator/entry_gate.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "view_test_support.h"

namespace ortavel {
namespace {

using namespace std::chrono;
using view_tests::MessageBoxAnswerer;

// The bound that FitsASmallScreen checks: both the view's width and its height must stay within
// 1024x768.
const QSize kSmallScreen(1024, 768);
// The last day of the written data and the default end of Choose. It matches the fixed clock given
// to the view, 27 March 2026 at 18:00.
constexpr const char* kToday = "2026-03-27";

// Code and name pairs, picked by lot number modulo 4. "S02" therefore gets lots 1, 5, 9 and so on,
// and only it matches the producer filter "agricola".
const char* const kProducers[][2] = {
    {"R01", "Rossi Mario"},
    {"S02", "Società Agricola Sud"},
    {"B03", "Bianchi & Figli"},
    {"C04", "Coop Frutta Più"},
};
// Picked by number % 3, while WorkProgram is 1 + number % 3. Program 2 therefore always comes with
// "NETTARINE", which the filter test relies on.
const char* const kPrograms[] = {"PESCHE", "NETTARINE", "ALBICOCCHE"};

// Left-pads the hours and minutes of the time text, e.g. 6 gives "06" and 45 gives "45".
std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Four weeks up to today, Sundays off: from six in the morning, lots of an hour or so each,
// their calibres spread around the fifth.
void WriteFourWeeks(SqliteDatabase& db)
{
    testing::LotRowWriter rows(db);
    // The loop covers 28 days, from today minus 27 through today inclusive.
    const sys_days today = *ParseDay(kToday);
    int number = 0;
    // Wraps every row of the four weeks in one transaction instead of SQLite's default of one
    // transaction per statement.
    db.Execute("BEGIN");
    for (sys_days day = today - days(27); day <= today; day += days(1)) {
        if (weekday(day) == Sunday) {
            continue;
        }
        const std::string date = DayText(day);
        // Gives 5 to 9 lots a day, since 7 times the day count modulo 5 ranges from 0 to 4; a
        // remainder of 3 gives 8 lots.
        const int lots = 5 + static_cast<int>((day.time_since_epoch().count() * 7) % 5);
        // The first lot of each day starts at 06:00, that is minute 360.
        int minute = 6 * 60;
        for (int i = 0; i < lots; ++i, ++number) {
            ClosedLot lot;
            // Lot lengths range from 50 to 109 minutes. Number 0 gives 50, number 1 gives 87, and
            // number 2 gives 124 % 60 = 4, so 54.
            const int length = 50 + (number * 37) % 60;
            lot.StartedAt =
                date + " " + TwoDigits(minute / 60) + ":" + TwoDigits(minute % 60) + ":00";
            minute += length;
            lot.ClosedAt =
                date + " " + TwoDigits(minute / 60) + ":" + TwoDigits(minute % 60) + ":00";
            // A five-minute gap between lots. Even 9 lots of 109 + 5 minutes end at minute 360 +
            // 9*114 = 1386, before midnight, so every time stays on its day.
            minute += 5;
            lot.NoteRecord = number + 1;
            lot.NoteNumber = std::to_string(1000 + number);
            lot.ProducerCode = kProducers[number % 4][0];
            lot.ProducerName = kProducers[number % 4][1];
            lot.Remark = number % 3 == 0 ? "varietà tardiva" : "";
            // The bin code cycles through 40 values.
            lot.BinCode = "80012345" + std::to_string(10000 + number % 40);
            lot.WorkProgram = 1 + number % 3;
            lot.WorkProgramName = kPrograms[number % 3];
            lot.AccountingProgram = 10 + number % 2;
            long long total = 0;
            for (int calibre = 0; calibre < kLotCalibres; ++calibre) {
                // Distance from the peak calibre, 4 + number % 3, so the peak sits at calibre 4, 5
                // or 6. For number 1 and calibre 3 the distance is 2.
                const int distance = std::abs(calibre - 4 - number % 3);
                // The max keeps far calibres at zero before the per-lot offset. For number 1 and
                // distance 2: 900000 - 320000 + 1000 = 581000 grams.
                const long long grams = std::max(0, 900'000 - 160'000 * distance) + number * 1000;
                // Splits each calibre three quarters and one quarter between the two rows. The
                // total adds the split parts, so it matches even when integer division drops
                // grams: 435750 + 145250 = 581000.
                lot.CalibreGrams[0][calibre] = grams * 3 / 4;
                lot.CalibreGrams[1][calibre] = grams / 4;
                total += lot.CalibreGrams[0][calibre] + lot.CalibreGrams[1][calibre];
            }
            lot.TotalGrams = total;
            // Pieces are counted at 180 grams each.
            lot.TotalPieces = total / 180;
            // Grams divided by 100000 give quintals, and 60 / length turns them into quintals per
            // hour. For example, 5000000 g over 50 minutes gives 50 * 60 / 50 = 60.
            lot.HourlyQuintals = static_cast<double>(total) / 100'000.0 * 60.0 / length;
            rows.Write(lot);
        }
    }
    db.Execute("COMMIT");
}

// Builds a temporary lot database, fills it with four weeks, and opens the view on it with a fixed
// clock.
class HistoryViewTest : public ::testing::Test {
protected:
    // Waits for the view's first load, so every test starts from the month already shown.
    HistoryViewTest() { WaitForAnswer(); }

    template <class Widget>
    Widget* Find(const char* name) const
    {
        // Looks the widget up by object name; the failure message carries the name.
        auto* widget = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void WaitForAnswer()
    {
        // Allows up to ten seconds for the view to stop being busy. The processEvents call then
        // lets events queued by the finished query run before the test reads the widgets.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view.Busy(); }, 10'000));
        QCoreApplication::processEvents();
    }

    // Sets the period first, then the from and until dates; until defaults to kToday.
    void Choose(const char* period, const char* from, const char* until = kToday)
    {
        Find<QComboBox>("Periodo")->setCurrentText(QString::fromLatin1(period));
        Find<QDateEdit>("Dal")->setDate(QDate::fromString(QString::fromLatin1(from), Qt::ISODate));
        Find<QDateEdit>("Al")->setDate(QDate::fromString(QString::fromLatin1(until), Qt::ISODate));
    }

    void Refresh()
    {
        Find<QPushButton>("Aggiorna")->click();
        WaitForAnswer();
    }

    int Rows() const { return Find<QTableView>("Lotti")->model()->rowCount(); }

    QString Cell(int row, int column) const
    {
        const QAbstractItemModel* model = Find<QTableView>("Lotti")->model();
        // Reads the cell's display text.
        return model->data(model->index(row, column)).toString();
    }

    QString Title(const char* chart) const { return Find<QChartView>(chart)->chart()->title(); }

    testing::TempFolder folder;
    // Runs after folder is built, by declaration order, so the file lands in the temporary folder
    // and is filled before the view reads it.
    std::unique_ptr<SqliteDatabase> db = [this] {
        auto made = testing::MakeLotSchemaDatabase(folder / "lotti.db");
        WriteFourWeeks(*made);
        return made;
    }();
    testing::ScriptedUi ui;
    EntryGate gate{ui};
    HistoryView view{*db, gate, [] { return LocalDateTime{2026, 3, 27, 18, 0, 0}; }};
};

// The view opens on the month so far, the hourly chart on the latest lot's day.
TEST_F(HistoryViewTest, OpensOnTheMonthAndFollowsThePeriodAndTheFilters)
{
    // The expected rows come from ReadHistory with the same range and no filters, so the view is
    // compared with the query layer.
    const History opened = ReadHistory(*db, {"2026-03-01", "2026-03-31", "", std::nullopt, ""});
    ASSERT_GT(opened.Lots.size(), 0u);
    EXPECT_EQ(Rows(), static_cast<int>(opened.Lots.size()));
    EXPECT_EQ(Find<QComboBox>("Periodo")->currentText(), QStringLiteral("Mese"));
    EXPECT_FALSE(Find<QDateEdit>("Al")->isEnabled());
    EXPECT_EQ(Title("Orario"), QStringLiteral("Kg per ora del 27/03/2026"));

    Choose("Giorno", kToday);
    Refresh();
    EXPECT_EQ(Rows(), static_cast<int>(
                          ReadHistory(*db, {kToday, kToday, "", std::nullopt, ""}).Lots.size()));

    // A date in the middle of March still selects the whole month, the 1st to the 31st.
    Choose("Mese", "2026-03-10");
    EXPECT_FALSE(Find<QDateEdit>("Al")->isEnabled());
    Refresh();
    const History month = ReadHistory(*db, {"2026-03-01", "2026-03-31", "", std::nullopt, ""});
    EXPECT_EQ(Rows(), static_cast<int>(month.Lots.size()));
    EXPECT_TRUE(
        Find<QLabel>("Totali")->text().startsWith(QStringLiteral("Dal 01/03/2026 al 31/03/2026")))
        << Find<QLabel>("Totali")->text().toStdString();
    // The last row is the latest lot. Its first column is the day followed by HH:MM, and
    // substr(11, 5) takes that time from "YYYY-MM-DD HH:MM:SS".
    EXPECT_EQ(Cell(Rows() - 1, 0),
              QStringLiteral("27/03/2026 ") +
                  QString::fromStdString(month.Lots.back().ClosedAt.substr(11, 5)));

    // The from date is later than the until date; the expected query runs from the 16th to the
    // 20th.
    Choose("Intervallo", "2026-03-20", "2026-03-16");
    EXPECT_TRUE(Find<QDateEdit>("Al")->isEnabled());
    // Lower-case "agricola" is expected to match "Società Agricola Sud", and program 2 is
    // NETTARINE.
    Find<QLineEdit>("Produttore")->setText(QString::fromUtf8("agricola"));
    Find<QSpinBox>("Programma")->setValue(2);
    Refresh();
    const History chosen = ReadHistory(*db, {"2026-03-16", "2026-03-20", "agricola", 2, ""});
    ASSERT_GT(chosen.Lots.size(), 0u);
    ASSERT_EQ(Rows(), static_cast<int>(chosen.Lots.size()));
    for (int row = 0; row < Rows(); ++row) {
        EXPECT_EQ(Cell(row, 2), QString::fromUtf8("S02 Società Agricola Sud"));
        EXPECT_TRUE(Cell(row, 5).startsWith(QStringLiteral("2 NETTARINE")));
    }

    // The hourly chart follows the lot chosen in the table.
    Find<QTableView>("Lotti")->selectRow(0);
    WaitForAnswer();
    // The title carries the date part of the selected row's first cell, its first ten characters.
    EXPECT_EQ(Title("Orario"), QStringLiteral("Kg per ora del ") + Cell(0, 0).left(10));
}

TEST_F(HistoryViewTest, ExportsTheShownLotsAndSaysInItalianWhenItCannot)
{
    // A Wednesday selects its week from Monday the 16th to Sunday the 22nd, as the expected query
    // shows.
    Choose("Settimana", "2026-03-18");
    Refresh();
    view.ExportCsv(QString::fromStdString((folder / "storico.csv").string()));
    // The file must equal, byte for byte, HistoryCsv over the same lots.
    EXPECT_EQ(
        folder.Read("storico.csv"),
        HistoryCsv(ReadHistory(*db, {"2026-03-16", "2026-03-22", "", std::nullopt, ""}).Lots));

    MessageBoxAnswerer answerer(QMessageBox::Ok);
    // The "manca" subfolder is never created, so the write fails and exactly one message box is
    // expected.
    view.ExportCsv(QString::fromStdString((folder / "manca" / "storico.csv").string()));
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(answerer.Seen()[0].Text.startsWith(QStringLiteral("Impossibile scrivere il file")))
        << answerer.Seen()[0].Text.toStdString();
}

TEST_F(HistoryViewTest, PrintsTheTableAndTheTotals)
{
    Choose("Mese", kToday);
    Refresh();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(QString::fromStdString((folder / "storico.pdf").string()));
    view.Print(printer);
    const std::string pdf = folder.Read("storico.pdf");
    // The file must be a real PDF of some size, not an empty file.
    EXPECT_TRUE(pdf.starts_with("%PDF")) << pdf.size();
    EXPECT_GT(pdf.size(), 10'000u);
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    // When ORTAVEL_SCREENSHOTS is set, the PDF is also copied there, replacing any earlier copy.
    if (!pictures.isEmpty()) {
        std::filesystem::copy_file(
            folder / "storico.pdf",
            QDir(pictures).filePath(QStringLiteral("storico.pdf")).toStdString(),
            std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(HistoryViewTest, FitsASmallScreen)
{
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    struct Shot {
        const char* Period;
        const char* Name;
    };
    for (const Shot& shot : {Shot{"Giorno", "storico-giorno.png"}, Shot{"Mese", "storico-mese.png"},
                             Shot{"Intervallo", "storico-intervallo.png"}}) {
        // Each period starts from 28 February.
        Choose(shot.Period, "2026-02-28");
        Refresh();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_LE(view.width(), kSmallScreen.width());
        EXPECT_LE(view.height(), kSmallScreen.height());
        const QRect shown = view.rect();
        for (const QWidget* widget : view.findChildren<QWidget*>()) {
            if (!widget->isVisible()) {
                continue;
            }
            // Maps each visible child's rectangle into view coordinates; it must lie wholly inside
            // the view.
            const QRect placed(widget->mapTo(&view, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(shown.contains(placed)) << widget->objectName().toStdString();
        }
        for (const char* chart : {"KgGiorno", "Calibri", "Orario"}) {
            // Each chart must keep at least 200 pixels of height at this size.
            EXPECT_GE(Find<QWidget>(chart)->height(), 200) << chart;
        }
        if (!pictures.isEmpty()) {
            EXPECT_TRUE(view.grab().save(QDir(pictures).filePath(QString::fromLatin1(shot.Name))));
        }
    }
}

// Closing the view while its query runs returns at once. The query waits here for a lock that
// another connection holds, so its worker cannot have ended when the view is gone; it ends by
// itself, closing its connection to the file, once the lock is released.
TEST_F(HistoryViewTest, ClosingWhileTheQueryRunsDoesNotWaitForIt)
{
    const std::filesystem::path file = folder / "lotti.db";
    // A second connection takes an exclusive lock, so the view's query blocks on it.
    SqliteDatabase holder(file);
    holder.Execute("BEGIN EXCLUSIVE");
    // The handle count before the view opens, used as the baseline.
    const int before = testing::OpenHandles(file);
    auto closing = std::make_unique<HistoryView>(
        *db, gate, [] { return LocalDateTime{2026, 3, 27, 18, 0, 0}; });
    // Waits until the new view's worker has opened the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing::OpenHandles(file) > before; }));

    // If destruction had waited for the worker, the count would already be back at the baseline.
    closing.reset();
    EXPECT_GT(testing::OpenHandles(file), before) << "the view waited for its query";
    // Releasing the lock lets the worker finish and close its connection within ten seconds.
    holder.Execute("COMMIT");
    EXPECT_TRUE(QTest::qWaitFor([&] { return testing::OpenHandles(file) == before; }, 10'000));
}

}  // namespace
}  // namespace ortavel
