// Two bins that run out together in the window, with "Stampa Bolla" on and no printer, and
// nobody at the screen: each lot becomes its own note, both printouts go into "stampe" without
// a question, and each end of lot's error comes after its steps, one box at a time. Before, the
// first end of lot asked about the PDF between storing its note and resetting the counters; the
// loop ran on under the question and the second end of lot stored the first lot's weight again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "barcode_reader/reader_terminal.h"
#include "base/text.h"
#include "control_unit/simulator.h"
#include "reports/ui/qt_report_printer.h"
#include "support/sample_program.h"
#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using view_tests::WorkingFolder;

// A system without printers, whatever this machine has.
class PrinterlessPrinter : public QtReportPrinter {
public:
    using QtReportPrinter::QtReportPrinter;

protected:
    bool SystemHasPrinters() const override { return false; }
};

class PrinterlessDesktop : public DesktopServices {
public:
    PrinterlessDesktop(std::filesystem::path folder, Ui& ui) : folder_(std::move(folder)), ui_(ui)
    {
    }
    std::unique_ptr<ReportPrinter> MakePrinter(const PlatformSettings&) override
    {
        return std::make_unique<PrinterlessPrinter>(
            PrintRoute::Dialog, folder_ / "stampe", [] { return nullptr; }, &ui_);
    }
    bool OpenHelp(const std::filesystem::path&) override { return false; }

private:
    std::filesystem::path folder_;
    Ui& ui_;
};

// Nobody answers: a box that comes is noted, and closed only after it has held the program for
// a while, as an operator away from the screen would leave it.
class AbsentOperator {
public:
    AbsentOperator()
    {
        timer_.callOnTimeout([this] { Look(); });
        timer_.start(50);
    }
    const std::vector<std::string>& Boxes() const { return boxes_; }
    int MostBoxesAtOnce() const { return mostAtOnce_; }
    void Forget()
    {
        boxes_.clear();
        mostAtOnce_ = 0;
    }

private:
    void Look()
    {
        int open = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            open += qobject_cast<const QMessageBox*>(widget) != nullptr && widget->isVisible();
        }
        mostAtOnce_ = std::max(mostAtOnce_, open);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (box != current_) {
            current_ = box;
            boxes_.push_back(box->text().toStdString());
            since_ = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since_ > 3s) {
            box->reject();
        }
    }

    QTimer timer_;
    // A box made where the last one was gets its address: only a pointer that knows the last
    // one went tells them apart.
    QPointer<QMessageBox> current_;
    std::chrono::steady_clock::time_point since_;
    std::vector<std::string> boxes_;
    int mostAtOnce_ = 0;
};

class LotEndScenario : public ::testing::Test {
protected:
    LotEndScenario()
    {
        GradingProgram program = testing::NamedProgram("MELE");
        ProgramStore(folder_.Path() / "programmi.lm3").SaveProgram(1, program, false);
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.PreloadedProgram = 1;
        options.StandbyBeforeGrading = 200ms;
        options.TraceCountPerPoll = 0;
        unit_ = std::make_unique<sim::PseudoTerminalServer>(options);
        unit_->Start();
        std::ofstream(folder_.Path() / "ov7.ini", std::ios::binary)
            << "[piattaforma]\r\ncom1=" << unit_->SlavePath() << "\r\ncom2=" << reader_.SlavePath()
            << "\r\ncartella_traccia=" << (folder_.Path() / "traccia").string()
            << "\r\nindirizzo_risveglio=127.0.0.1\r\nporta_remoto=0\r\n"
               "[colore]\r\nip=127.0.0.1\r\n[ov7]\r\ncom=1\r\n"
               "[custom]\r\nArchiviazione=1\r\nStampa=1\r\nTotali_grammi=1\r\naux=2\r\n";
        WorkstationSetup setup = folder_.Setup();
        setup.Desktop = &desktop_;
        setup.Settle = [](std::chrono::milliseconds) {};
        workstation_ = std::make_unique<Workstation>(ui_, setup);
        window_ = std::make_unique<TMain>(*workstation_);
        driver_ = std::make_unique<LoopDriver>(*workstation_);
        ui_.AttachMainWindow(window_.get());
        ui_.AttachLoopDriver(driver_.get());
        ui_.AttachGate(&workstation_->Gate());
        window_->resize(1024, 768);
        window_->show();
        workstation_->Gate().Run([this] { workstation_->FormShow(); });
    }

    ~LotEndScenario() override
    {
        window_->close();
        unit_->Stop();
    }

    ::testing::AssertionResult RunUntil(const std::function<bool()>& done, std::string_view awaited)
    {
        return view_tests::RunEventLoopUntil(done, 40s, awaited);
    }

    const TraceabilityList& List() const { return workstation_->Tracing().List(); }
    int Notes() const { return NoteArchive(folder_.Path()).ListNotes().Count; }
    DeliveryNote Note(int number) const
    {
        DeliveryNote note;
        NoteArchive(folder_.Path()).ReadNote(number, note);
        return note;
    }
    std::vector<std::filesystem::path> Printouts() const
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(folder_.Path() / "stampe")) {
            for (const auto& entry :
                 std::filesystem::directory_iterator(folder_.Path() / "stampe")) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    WorkingFolder folder_;
    AbsentOperator absent_;
    sim::BarcodeReaderTerminal reader_;
    std::unique_ptr<sim::PseudoTerminalServer> unit_;
    QtUi ui_;
    PrinterlessDesktop desktop_{folder_.Path(), ui_};
    std::unique_ptr<Workstation> workstation_;
    std::unique_ptr<TMain> window_;
    std::unique_ptr<LoopDriver> driver_;
};

TEST_F(LotEndScenario, TwoBinsRunningOutTogetherMakeTwoNotesAndTwoPdfsWithoutAQuestion)
{
    ASSERT_TRUE(RunUntil(
        [this] {
            return workstation_->State().Unit.UnitState() == ControlUnitState::Working &&
                   workstation_->State().Unit.AccountingProgram() == 1;
        },
        "grading on program 1"));
    absent_.Forget();  // the start-up's own messages
    ASSERT_TRUE(reader_.Send("111"));
    ASSERT_TRUE(reader_.Send("222"));
    ASSERT_TRUE(RunUntil([this] { return List().Count() == 2; }, "both codes listed"));
    unit_->Model()->TipBin();
    ASSERT_TRUE(
        RunUntil([this] { return List().Bins[0].Countdown < 99999; }, "the first countdown"));
    unit_->Model()->TipBin();
    ASSERT_TRUE(
        RunUntil([this] { return List().Bins[1].Countdown < 99999; }, "the second countdown"));

    // Both countdowns stand at the same value: they run out at the same poll.
    unit_->Model()->SetTraceCountPerPoll(400);
    ASSERT_TRUE(RunUntil([this] { return Notes() == 2 && absent_.Boxes().size() == 2; },
                         "two notes and two boxes"))
        << Notes() << " notes; " << ::testing::PrintToString(absent_.Boxes());
    RunUntil(
        [this] {
            return window_->statusBar()->currentMessage().startsWith(
                QStringLiteral("Bolla n. 2 archiviata"));
        },
        "the second note's notice");

    // The traceability folder is missing: each end of lot names it once its steps are done,
    // and the second box comes after the first is closed.
    const std::string missingFolder =
        "La cartella di tracciabilità " + (folder_.Path() / "traccia").string() + " non esiste";
    ASSERT_EQ(absent_.Boxes().size(), 2u);
    for (const std::string& box : absent_.Boxes()) {
        EXPECT_EQ(box.rfind(missingFolder, 0), 0u) << box;
    }
    EXPECT_EQ(absent_.MostBoxesAtOnce(), 1);
    EXPECT_EQ(Notes(), 2);
    const DeliveryNote first = Note(1);
    const DeliveryNote second = Note(2);
    EXPECT_EQ(Trim(first.Remark), "111");
    EXPECT_EQ(Trim(second.Remark), "222");
    EXPECT_EQ(Printouts().size(), 2u);
    const QString notice = window_->statusBar()->currentMessage();
    EXPECT_TRUE(
        notice.startsWith(QStringLiteral("Bolla n. 2 archiviata; Stampa salvata nel file ")))
        << notice.toStdString();
    EXPECT_EQ(view_tests::Occurrences(folder_.Read("lm3.log"), " stampata nel file "), 2);

    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        window_->grab().save(
            QDir(pictures).filePath(QStringLiteral("fine_partita_automatica.png")));
    }
}

}  // namespace
}  // namespace ortavel
