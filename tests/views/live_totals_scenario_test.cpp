// The window on the simulated unit while it grades, nobody touching "Totali": with
// "aggiorna_totali" the accounting figures move on screen by themselves, one class request
// between two polls; with 0 nothing is read and the figures stay as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "control_unit/simulator.h"
#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using view_tests::WorkingFolder;

class LiveTotalsScenario : public ::testing::TestWithParam<int> {
protected:
    LiveTotalsScenario()
    {
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.PreloadedProgram = 5;
        options.StandbyBeforeGrading = 200ms;
        options.TraceCountPerPoll = 0;
        unit_ = std::make_unique<sim::PseudoTerminalServer>(options);
        unit_->Start();
        std::ofstream(folder_.Path() / "ov7.ini", std::ios::binary)
            << "[piattaforma]\r\ncom1=" << unit_->SlavePath()
            << "\r\naggiorna_totali=" << GetParam()
            << "\r\nindirizzo_risveglio=127.0.0.1\r\nporta_remoto=0\r\n"
               "[colore]\r\nip=127.0.0.1\r\n[ov7]\r\ncom=1\r\n[custom]\r\nTotali_grammi=1\r\n";
        WorkstationSetup setup = folder_.Setup();
        setup.Settle = [](std::chrono::milliseconds) {};
        workstation_ = std::make_unique<Workstation>(ui_, setup);
        window_ = std::make_unique<TMain>(*workstation_);
        driver_ = std::make_unique<LoopDriver>(*workstation_);
        ui_.AttachMainWindow(window_.get());
        ui_.AttachLoopDriver(driver_.get());
        ui_.AttachGate(&workstation_->Gate());
        window_->resize(1024, 768);
        window_->show();
        // The start-up's message about a missing temporary note is closed as an operator would.
        closeBoxes_.callOnTimeout([] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
            }
        });
        closeBoxes_.start(100);
        workstation_->Gate().Run([this] { workstation_->FormShow(); });
    }

    ~LiveTotalsScenario() override
    {
        window_->close();
        unit_->Stop();
    }

    ::testing::AssertionResult RunUntil(const std::function<bool()>& done, std::string_view awaited)
    {
        return view_tests::RunEventLoopUntil(done, 40s, awaited);
    }
    int Polls() const
    {
        const auto lines = ReceivedLines();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [](const auto& line) { return line.starts_with("A"); }));
    }
    bool Grading() const
    {
        return workstation_->State().Unit.UnitState() == ControlUnitState::Working;
    }
    // The accounting view's total weight as the window shows it, in grams.
    long long ShownTotal() const
    {
        const auto labels = window_->findChildren<QLabel*>(QStringLiteral("Totale"));
        return labels.isEmpty() ? -1
               : Trim(labels.front()->text().toStdString()).empty()
                   ? 0
                   : std::stoll(labels.front()->text().toStdString());
    }
    // What the window shows and what the unit received, for a failure's message.
    std::string Seen() const
    {
        std::string text;
        for (auto* label : window_->findChildren<QLabel*>(QStringLiteral("Totale"))) {
            text += "[" + label->text().toStdString() + "]";
        }
        text += " received:";
        for (const auto& line : ReceivedLines()) {
            text += line.substr(0, 4) + " ";
        }
        return text;
    }
    std::vector<std::string> ReceivedLines() const { return unit_->Model()->ReceivedLines(); }

    WorkingFolder folder_;
    QTimer closeBoxes_;
    std::unique_ptr<sim::PseudoTerminalServer> unit_;
    QtUi ui_;
    std::unique_ptr<Workstation> workstation_;
    std::unique_ptr<TMain> window_;
    std::unique_ptr<LoopDriver> driver_;
};

using LiveTotals = LiveTotalsScenario;

TEST_P(LiveTotals, TheFiguresFollowTheGradingOnlyWhenSet)
{
    // Following the work program at the first poll reads the totals once, whatever is set.
    ASSERT_TRUE(RunUntil([this] { return Grading(); }, "grading"));
    const std::size_t grading = ReceivedLines().size();
    const long long before = ShownTotal();
    if (GetParam() == 0) {
        // Polls go on, a few seconds' worth, and the figures stand still.
        const int polls = Polls();
        ASSERT_TRUE(RunUntil([&] { return Polls() >= polls + 4; }, "four more polls"));
        EXPECT_EQ(ShownTotal(), before);
    } else {
        ASSERT_TRUE(RunUntil([&] { return ShownTotal() > before && ShownTotal() > 0; },
                             "figures above the first"))
            << Seen();
        const long long first = ShownTotal();
        ASSERT_TRUE(RunUntil([&] { return ShownTotal() > first; }, "the figures moving on"))
            << "the figures stood still at " << first;
    }

    // Between two polls the unit is asked for one class at most, and only when set.
    int totalsRequests = 0;
    int sincePoll = 0;
    const std::vector<std::string> lines = ReceivedLines();
    for (std::size_t index = grading; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        if (line.starts_with("A")) {
            sincePoll = 0;
        } else if (line.size() == 4 && line[0] == 'V' && line.ends_with("2\r")) {
            ++totalsRequests;
            EXPECT_EQ(++sincePoll, 1) << ::testing::PrintToString(lines);
        }
    }
    EXPECT_EQ(totalsRequests > 0, GetParam() != 0);
}

INSTANTIATE_TEST_SUITE_P(Seconds, LiveTotals, ::testing::Values(0, 1));

}  // namespace
}  // namespace ortavel
