// A view's button that throws, in the window over the simulated unit: the error box shows the
// message, the program goes on, and the view's closing steps still reach the unit when it
// closes. Before the boundary, Qt caught the exception in its event loop and the program died.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control_unit/simulator.h"
#include "diagnostics/ui/diagnostic_views.h"
#include "operator/main_menu.h"
#include "operator/ui/qt_text.h"
#include "reports/report_printer.h"
#include "service/ui/magnet_views.h"
#include "support/test_settings.h"
#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using view_tests::kViewPatience;
using view_tests::MessageBoxAnswerer;
using view_tests::RunEventLoopUntil;
using view_tests::WorkingFolder;

// Every print request throws, so the print button's handler ends in an exception, and the error
// box is expected to show its message.
class FailingPrinter : public ReportPrinter {
public:
    PrintOutcome Print(std::string_view, const ReportFont&, const ReportLayout&,
                       const ReportProgressShown&, PrintAttendance) override
    {
        throw std::runtime_error("Stampante non disponibile");
    }
};

// A desktop whose printer always fails, and no help viewer.
class FailingDesktop : public DesktopServices {
public:
    // Every printer this desktop makes fails in that way.
    std::unique_ptr<ReportPrinter> MakePrinter(const PlatformSettings&) override
    {
        return std::make_unique<FailingPrinter>();
    }
    bool OpenHelp(const std::filesystem::path&) override { return false; }
};

// The window over a Workstation that talks to the simulated unit and prints on a printer that
// always fails; the message boxes are answered Yes (or OK).
class ActionBoundaryTest : public ::testing::Test {
protected:
    ActionBoundaryTest()
    {
        // The unit is started first, because the settings written next name its pseudo-terminal.
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.TestFramePeriod = std::chrono::milliseconds(100);
        unit_ = std::make_unique<sim::PseudoTerminalServer>(options);
        unit_->Start();
        WriteSettings();
        // The views are registered with the UI before the Workstation and window that open them
        // are built.
        RegisterDiagnosticViews(ui_.Views());
        RegisterMagnetViews(ui_.Views());
        WorkstationSetup setup = folder_.Setup();
        setup.Desktop = &desktop_;
        workstation_ = std::make_unique<Workstation>(ui_, setup);
        window_ = std::make_unique<TMain>(*workstation_);
        driver_ = std::make_unique<LoopDriver>(*workstation_);
        // The UI is wired to the window, the loop driver and the gate before the window is shown
        // and FormShow runs through the gate.
        ui_.AttachMainWindow(window_.get());
        ui_.AttachLoopDriver(driver_.get());
        ui_.AttachGate(&workstation_->Gate());
        window_->show();
        workstation_->Gate().Run([this] { workstation_->FormShow(); });
        RunEventLoopUntil([this] { return UnitStandingBy(); }, kViewPatience, "standby");
    }

    ~ActionBoundaryTest() override
    {
        // The window is closed before the simulated unit stops, so any line it sends on closing
        // still meets a running unit.
        window_->close();
        unit_->Stop();
    }

    void WriteSettings()
    {
        // Binary mode writes the CRLF pairs as given; an [ov7] section follows the loopback
        // settings.
        std::ofstream(folder_.Path() / "ov7.ini", std::ios::binary)
            << testing::LoopbackSettings(unit_->SlavePath()) << "[ov7]\r\ncom=1\r\n";
    }

    bool UnitStandingBy() const
    {
        // Standby is read off the window itself: Panel3 must exist and contain STBY.
        const auto* panel = window_->findChild<QLabel*>(QStringLiteral("Panel3"));
        return panel != nullptr && panel->text().contains(QStringLiteral("STBY"));
    }

    // Chooses the menu entry; once its view is open, `inView` acts on it as the operator
    // would, then the view is closed. The message boxes are the answerer's.
    void RunView(MenuItem item, const std::function<void(QDialog&)>& inView)
    {
        QTimer watch;
        // Checks every 10 ms for the modal view; if nothing is open, or only a message box that
        // the answerer handles, it keeps waiting.
        watch.callOnTimeout([&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || qobject_cast<QMessageBox*>(dialog) != nullptr) {
                return;
            }
            // Stopped before inView runs, since inView may spin the event loop, and the timer
            // would otherwise fire again into the same view.
            watch.stop();
            inView(*dialog);
            dialog->reject();
        });
        watch.start(10);
        // trigger opens the view modally and returns once it is closed, so a timer still active
        // afterwards means no view ever appeared.
        window_->findChild<QAction*>(ToQString(MenuItemSpecOf(item).ObjectName))->trigger();
        EXPECT_FALSE(watch.isActive()) << "the view never opened";
    }

    // Whether the unit received the line, and after it the later one.
    bool ReceivedInOrder(const std::string& line, const std::string& later)
    {
        const auto lines = Received();
        const auto first = std::find(lines.begin(), lines.end(), line);
        // The later line is searched for only after the first occurrence of the earlier one, so
        // the order is checked and not only presence.
        return first != lines.end() && std::find(first + 1, lines.end(), later) != lines.end();
    }
    bool HasReceived(const std::string& line)
    {
        const auto lines = Received();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    static void Click(QDialog& dialog, const char* button)
    {
        // Buttons are looked up by their object name, given in Latin-1.
        dialog.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
    }

    // The lines the simulated unit has received so far, in order.
    std::vector<std::string> Received() { return unit_->Model()->ReceivedLines(); }

    std::vector<std::string> ErrorsShown() const
    {
        std::vector<std::string> errors;
        // Only Critical boxes count as errors; the questions answered Yes are left out.
        for (const auto& box : answerer_.Seen()) {
            if (box.Icon == QMessageBox::Critical) {
                errors.push_back(box.Text.toStdString());
            }
        }
        return errors;
    }

    WorkingFolder folder_;
    MessageBoxAnswerer answerer_{QMessageBox::Yes};
    std::unique_ptr<sim::PseudoTerminalServer> unit_;
    FailingDesktop desktop_;
    QtUi ui_;
    // Declared after ui_ and desktop_, and so destroyed before them, since the Workstation is
    // built on ui_ and holds desktop_'s address.
    std::unique_ptr<Workstation> workstation_;
    std::unique_ptr<TMain> window_;
    // Destroyed first of all, before the window and the Workstation it drives.
    std::unique_ptr<LoopDriver> driver_;
};

TEST_F(ActionBoundaryTest, AFailingPrintOfTheMagnetRegulationShowsItsErrorAndTheTestStillStops)
{
    ASSERT_TRUE(UnitStandingBy());
    RunView(MenuItem::InstallazioneRegolazioneMagneti, [](QDialog& view) {
        // Test uscita starts the output test, which the unit is expected to see as U101; Stampa
        // then throws inside its handler.
        Click(view, "Test uscita");
        Click(view, "Stampa");
    });

    EXPECT_EQ(ErrorsShown(), std::vector<std::string>{"Stampante non disponibile"});
    // U000 must arrive after U101, once the view closes after the failed print.
    RunEventLoopUntil([this] { return ReceivedInOrder("U101\r", "U000\r"); }, kViewPatience,
                      "the output test stopped");
    // Checked again on the recorded lines, so a failure prints them all.
    const auto lines = Received();
    const auto fired = std::find(lines.begin(), lines.end(), "U101\r");
    ASSERT_NE(fired, lines.end());
    EXPECT_NE(std::find(fired, lines.end(), "U000\r"), lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(ActionBoundaryTest, AFailingPrintWhileCapturingShowsItsErrorAndTheCaptureEnds)
{
    ASSERT_TRUE(UnitStandingBy());
    RunView(MenuItem::AssistenzaPesoOscilloscopio, [this](QDialog& view) {
        Click(view, "Cattura");
        // Stampa is pressed only once O1300 has reached the unit, so the print fails while the
        // capture runs.
        RunEventLoopUntil([this] { return HasReceived("O1300\r"); }, kViewPatience,
                          "the capture started");
        Click(view, "Stampa");
    });
    EXPECT_EQ(ErrorsShown(), std::vector<std::string>{"Stampante non disponibile"});
    // The escape byte must follow O1300 when the view closes.
    RunEventLoopUntil([this] { return ReceivedInOrder("O1300\r", "\x1b"); }, kViewPatience,
                      "the capture stopped");
    const auto whileOpen = Received();
    const auto capture = std::find(whileOpen.begin(), whileOpen.end(), "O1300\r");
    ASSERT_NE(capture, whileOpen.end());
    EXPECT_NE(std::find(capture, whileOpen.end(), "\x1b"), whileOpen.end());

    // The polling is back, and with it the unit's state.
    unit_->Model()->ClearReceivedLines();
    // Lines starting with A are taken for the loop's status polls.
    const auto polled = [this] {
        const auto lines = Received();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.starts_with("A"); });
    };
    RunEventLoopUntil(polled, kViewPatience, "a status poll");
    const auto afterwards = Received();
    EXPECT_NE(std::find_if(afterwards.begin(), afterwards.end(),
                           [](const std::string& line) { return line.starts_with("A"); }),
              afterwards.end());
    EXPECT_TRUE(UnitStandingBy());
}

TEST_F(ActionBoundaryTest, CalibrationWithoutASampleWeightIsAConversionErrorAndSendsNothing)
{
    ASSERT_TRUE(UnitStandingBy());
    std::vector<std::string> sentWhileOpen;
    RunView(MenuItem::AssistenzaPesoCalibrazione, [this, &sentWhileOpen](QDialog& view) {
        // An empty weight and a non-numeric one, each with its own press of Inizia.
        for (const char* weight : {"", "abc"}) {
            auto* sample = view.findChild<QLineEdit*>(QStringLiteral("PesoCamp"));
            sample->setText(QString::fromLatin1(weight));
            // setText does not emit textEdited, so the signal is emitted here to reach the view as
            // typing would.
            sample->textEdited(sample->text());
            // Cleared before each press, so only what this press sends is collected.
            unit_->Model()->ClearReceivedLines();
            Click(view, "Inizia");
            for (const std::string& line : Received()) {
                // The status polls, which start with A, keep running and are not counted as sent
                // by the view.
                if (line.front() != 'A') {
                    sentWhileOpen.push_back(line);
                }
            }
        }
    });

    // Each failed conversion shows a box of its own with the conversion message.
    EXPECT_EQ(ErrorsShown(), (std::vector<std::string>{"'' is not a valid integer value",
                                                       "'abc' is not a valid integer value"}));
    // Neither press sent the unit a line of its own.
    EXPECT_EQ(sentWhileOpen, std::vector<std::string>{});
}

}  // namespace
}  // namespace ortavel
