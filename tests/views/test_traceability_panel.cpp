/*
 * Checks the traceability panel twice: alone, fed by a scripted UI and a queue of bin codes, and
 * inside the main window that a Workstation builds around a simulated barcode reader. Each fixture
 * first brings three codes onto the traceability list and then applies bin signals. The tests find
 * widgets by object name (the labels, the "CodiciRintra" list, Button3 and Button4), click the
 * buttons, and compare what is shown with the model. The panel only shows model changes after
 * Refresh or RewriteMemo, so every check follows one of them.
 */
#include "traceability/ui/traceability_panel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "barcode_reader/reader_terminal.h"
#include "config/machine_config.h"
#include "operator/entry_gate.h"
#include "support/queued_bin_codes.h"
#include "support/scripted_ui.h"
#include "view_test_support.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using view_tests::MessageBoxAnswerer;
using view_tests::WorkingFolder;

// The size the whole window must fit into. The visibility test also uses it so that the window is
// actually on screen.
const QSize kSmallScreen(1024, 768);

// Three codes a second apart from a queue, as the reader would hand them over.
void TakeThreeCodes(Traceability& traceability, std::deque<std::string>& queue)
{
    // Each code carries the "\r" that ends it on the wire. The lists checked later show it without
    // the "\r".
    for (const char* code : {"8001234567890\r", "8001234567891\r", "8001234567892\r"}) {
        queue.push_back(code);
        // The code is taken from the queue at once, before the ten ticks, so each code sits on the
        // list before the next one arrives.
        traceability.TakeBinCodes();
        for (int tick = 0; tick < 10; ++tick) {
            traceability.TraceabilityTick();
        }
    }
}

QString Text(const QWidget& parent, const char* name)
{
    const auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label yields "<missing>" rather than a null dereference, so the assertion fails
    // and prints that text.
    return label != nullptr ? label->text() : QStringLiteral("<missing>");
}

std::vector<std::string> MemoLines(const QWidget& parent)
{
    std::vector<std::string> lines;
    const auto* memo = parent.findChild<QListWidget*>(QStringLiteral("CodiciRintra"));
    // If the list widget is missing, the loop does not run and the result is empty, which then
    // fails the comparison instead of crashing.
    for (int row = 0; memo != nullptr && row < memo->count(); ++row) {
        lines.push_back(memo->item(row)->text().toStdString());
    }
    return lines;
}

// Members are built in declaration order. The gate needs the ui, the queue reference binds to
// codes.Lines, and the panel needs both the model and the gate. So the panel already exists when
// the constructor body feeds the three codes, and Refresh is what first fills it.
class TraceabilityPanelTest : public ::testing::Test {
protected:
    TraceabilityPanelTest()
    {
        TakeThreeCodes(traceability, queue);
        panel.Refresh();
    }

    QPushButton* Button(const char* name) const
    {
        return panel.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    MachineConfig config;
    testing::ScriptedUi ui;
    EntryGate gate{ui};
    testing::QueuedBinCodes codes;
    // The name the codes are pushed through, bound to the queue that the Traceability reads.
    std::deque<std::string>& queue = codes.Lines;
    Traceability traceability{config, ui, codes};
    TraceabilityPanel panel{traceability, gate};
};

TEST_F(TraceabilityPanelTest, EveryComponentIsANamedWidgetShowingTheModel)
{
    // After the bin signals, Label35 shows the second argument without its leading zero ("037"
    // becomes "37"). The three codes stay "attesa scarico".
    traceability.ApplyBinSignals("1", "037");
    panel.Refresh();
    ASSERT_NE(Button("Button3"), nullptr);
    ASSERT_NE(Button("Button4"), nullptr);
    EXPECT_EQ(MemoLines(panel), (std::vector<std::string>{"8001234567890 / attesa scarico",
                                                          "8001234567891 / attesa scarico",
                                                          "8001234567892 / attesa scarico"}));
    // NumCodeBar shows how many codes have been read, here three.
    EXPECT_EQ(Text(panel, "NumCodeBar"), "3");
    EXPECT_EQ(Text(panel, "Label35"), "37");
    EXPECT_EQ(Text(panel, "Label36"), "Cassoni disponibili");
    // The "Cassoni disponibili" label is checked for its red background, not only for its text.
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("Label36"))
                    ->styleSheet()
                    .contains(QStringLiteral("background-color: red")));
}

TEST_F(TraceabilityPanelTest, TheButtonsMoveTheModelsSelectionAndTheHighlightFollows)
{
    auto* memo = panel.findChild<QListWidget*>(QStringLiteral("CodiciRintra"));
    // Selection is counted from one, and a freshly filled list highlights row 0.
    ASSERT_EQ(memo->count(), 3);
    const QBrush highlight = memo->palette().highlight();
    EXPECT_EQ(memo->item(0)->background(), highlight);

    // Button4 moves the selection forward and Button3 moves it back. Two forward clicks go from 1
    // to 3, and one back click goes to 2.
    QTest::mouseClick(Button("Button4"), Qt::LeftButton);
    QTest::mouseClick(Button("Button4"), Qt::LeftButton);
    EXPECT_EQ(traceability.List().Selection, 3);
    QTest::mouseClick(Button("Button3"), Qt::LeftButton);
    EXPECT_EQ(traceability.List().Selection, 2);
    // The highlight moves only when the panel is refreshed. Selection 2 then highlights row index
    // 1 and no longer row 0.
    panel.Refresh();
    EXPECT_EQ(memo->item(1)->background(), highlight);
    EXPECT_NE(memo->item(0)->background(), highlight);
}

// The panel in the main window, as the program builds it, with one code waiting, one counting
// down and one finished.
class TraceabilityInMainWindowTest : public ::testing::Test {
protected:
    // The ini file is written after workstation_ and window_ are constructed, but before FormShow
    // runs through the gate. It is written in binary mode so the "\r\n" line ends reach the file
    // as written.
    TraceabilityInMainWindowTest()
    {
        // No unit; the simulated reader on COM2, the auxiliary port.
        std::ofstream(folder_.Path() / "ov7.ini", std::ios::binary)
            << "[piattaforma]\r\ncom1=" << (folder_.Path() / "no-port").string()
            << "\r\ncom2=" << reader_.SlavePath()
            << "\r\nindirizzo_risveglio=127.0.0.1\r\n[colore]\r\nip=127.0.0.1\r\n"
               "[custom]\r\naux=2\r\n";
        // The main window and the gate are attached before FormShow, so the window it shows is the
        // one under test.
        ui_.AttachMainWindow(&window_);
        ui_.AttachGate(&workstation_.Gate());
        workstation_.Gate().Run([this] { workstation_.FormShow(); });
        Traceability& traceability = workstation_.Tracing();
        ReadThreeCodes();
        // The five signal pairs give the first code "0" and the second "472", leave the third
        // waiting, and set Label35 to "128". RewriteMemo puts the list on screen.
        traceability.ApplyBinSignals("1", "000");
        traceability.ApplyBinSignals("0", "700");
        traceability.ApplyBinSignals("1", "000");
        traceability.ApplyBinSignals("0", "400");
        traceability.ApplyBinSignals("1", "128");
        traceability.RewriteMemo();
    }

    QWidget& Area() const
    {
        return *window_.findChild<QWidget*>(QStringLiteral("TraceabilityArea"));
    }

    QPushButton* Cancella() const
    {
        // FindDirectChildrenOnly takes a Button3 that sits directly in the area, not one nested in
        // a child widget.
        return Area().findChild<QPushButton*>(QStringLiteral("Button3"),
                                              Qt::FindDirectChildrenOnly);
    }

    // Three codes read a debounce apart, each taken in by the loop's passes as the program's
    // reader hands them over.
    void ReadThreeCodes()
    {
        Traceability& traceability = workstation_.Tracing();
        int read = 0;
        for (const char* code : {"8001234567890", "8001234567891", "8001234567892"}) {
            ASSERT_TRUE(reader_.Send(code));
            ++read;
            // Each pass runs one idle pass of the workstation's watch and 10 ms of the event loop,
            // until the code appears on the list or kViewPatience runs out.
            testing::RunUntil([&] { return traceability.List().Count() >= read; },
                              view_tests::kViewPatience, "the code on the list",
                              [this] {
                                  workstation_.Watch().IdlePass();
                                  QTest::qWait(10);
                              });
            // An exact count, so a code that lands on the list twice fails here.
            ASSERT_EQ(traceability.List().Count(), read);
            for (int tick = 0; tick < 10; ++tick) {
                traceability.TraceabilityTick();
            }
        }
    }

    WorkingFolder folder_;
    sim::BarcodeReaderTerminal reader_;
    // Built before the workstation, so its timer presses No on any message box raised while the
    // window is being set up or tested.
    MessageBoxAnswerer answerer_;
    QtUi ui_;
    Workstation workstation_{ui_, folder_.Setup()};
    TMain window_{workstation_};
};

TEST_F(TraceabilityInMainWindowTest, TheAccountingFrameShowsTheBinsAndCancellaDeletesOne)
{
    auto* frame1 = window_.findChild<QWidget*>(QStringLiteral("TFrame1"));
    ASSERT_NE(frame1, nullptr);
    // The traceability area must sit inside TFrame1, not elsewhere in the window.
    EXPECT_TRUE(frame1->isAncestorOf(&Area()));
    EXPECT_EQ(MemoLines(Area()),
              (std::vector<std::string>{"8001234567890 / 0", "8001234567891 / 472",
                                        "8001234567892 / attesa scarico"}));
    EXPECT_EQ(Text(Area(), "Label35"), "128");
    ASSERT_NE(Cancella(), nullptr);
    EXPECT_EQ(Cancella()->text(), "Cancella");

    QTest::mouseClick(Cancella(), Qt::LeftButton);
    // Cancella removes the first code from the model.
    EXPECT_EQ(workstation_.Tracing().List().Count(), 2);
    EXPECT_EQ(MemoLines(Area()),
              (std::vector<std::string>{"8001234567891 / 472", "8001234567892 / attesa scarico"}))
        << "the window is redrawn through the port";
    // NumCodeBar still reads 3 after the deletion, so it does not follow the list's current
    // length.
    EXPECT_EQ(Text(Area(), "NumCodeBar"), "3");
}

TEST_F(TraceabilityInMainWindowTest, CancellaIsShownWithTheAccountingFrameOnly)
{
    window_.resize(kSmallScreen);
    // Visibility is only true for a shown window, so the window is shown before the checks.
    window_.show();
    EXPECT_TRUE(Cancella()->isVisible());
    // Switching to the work frame hides Cancella, and switching back to the accounting frame shows
    // it again.
    workstation_.Gate().Run([this] { workstation_.Production().ShowWorkFrame(); });
    EXPECT_FALSE(Cancella()->isVisible());
    workstation_.Gate().Run([this] { workstation_.Production().ShowAccountingFrame(); });
    EXPECT_TRUE(Cancella()->isVisible());
}

TEST_F(TraceabilityInMainWindowTest, EverythingFitsASmallScreen)
{
    window_.resize(kSmallScreen);
    window_.show();
    const QPixmap picture = window_.grab();
    // The grabbed picture is exactly the small screen, so the resize took effect before the
    // children are measured.
    EXPECT_EQ(picture.size(), kSmallScreen);
    const QRect shown = window_.rect();
    for (const QWidget* widget : Area().findChildren<QWidget*>()) {
        // Each child's rectangle is mapped into window coordinates and must lie wholly inside the
        // window. A failure names the widget.
        const QRect placed(widget->mapTo(&window_, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(shown.contains(placed)) << widget->objectName().toStdString();
    }
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    // A screenshot is saved only when ORTAVEL_SCREENSHOTS names a folder.
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(pictures).filePath(QStringLiteral("tracciabilita.png"))));
    }
}

}  // namespace
}  // namespace ortavel
