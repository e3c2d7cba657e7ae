// Printing a report for real: the Qt printer writes the page into a PDF file.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "config/platform_settings.h"
#include "reports/note_report.h"
#include "reports/report_menus.h"
#include "reports/ui/qt_report_printer.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Every test prints this same note. Each grade row is identical, and registration number 4 is what
// the first test looks for in the PDF's text.
NoteReportInput NoteToPrint()
{
    NoteReportInput input;
    input.RegistrationNumber = 4;
    input.Company = {"AZIENDA AGRICOLA", "VIA DEI CAMPI 1", "CESENA", ""};
    input.NoteDateTime = {2024, 3, 5, 7, 8, 9};
    input.NoteNumber = "123";
    input.ProducerName = "ROSSI MARIO";
    input.ProgramNumber = " 7";
    input.ProgramDescription = "MELE";
    for (NoteReportGrade& grade : input.Grades) {
        grade = {"CAL", "050", "080", "1,0", "8,33"};
    }
    input.Totale = "12,0";
    return input;
}

// The text of a PDF as pdftotext reads it; nullopt without the tool.
std::optional<std::string> PdfText(const std::filesystem::path& pdf)
{
    // With -layout, pdftotext keeps the column spacing, and "-" sends the text to standard output.
    // The path is quoted so that spaces in the temporary folder do not split it, and error output
    // is discarded.
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    // The loop reads until fread returns 0, which happens at end of output or on a read error.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        text.append(buffer, count);
    }
    // A nonzero status, for example from a shell that cannot find pdftotext, yields nullopt, and
    // the caller then skips its text checks.
    const int status = ::pclose(pipe);
    if (status != 0) {
        return std::nullopt;
    }
    return text;
}

// PdfOutput routes the job to the named file. The progress callback counts the steps reported, and
// this note is expected to take 20.
TEST(QtReportPrinter, PrintsTheDeliveryNoteIntoAPdf)
{
    TempFolder folder;
    PlatformSettings settings;
    settings.PdfOutput = (folder / "bolla.pdf").string();
    const std::unique_ptr<ReportPrinter> printer =
        MakeReportPrinter(settings, folder.Path(), nullptr, [] { return nullptr; });
    int steps = 0;
    ASSERT_TRUE(
        PrintDeliveryNote(*printer, NoteToPrint(), [&steps](std::string_view) { ++steps; }));

    EXPECT_EQ(steps, 20);
    // The first four bytes "%PDF" show the file really is a PDF, and this is checked before the
    // text test can be skipped.
    EXPECT_EQ(folder.Read("bolla.pdf").substr(0, 4), "%PDF");
    const std::optional<std::string> text = PdfText(folder / "bolla.pdf");
    // Only the text checks depend on pdftotext; the file checks above have already run.
    if (!text) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    EXPECT_NE(text->find("-> RIPARTIZIONE CALIBRI <-"), std::string::npos) << *text;
    EXPECT_NE(text->find("Registrazione n. :      4"), std::string::npos) << *text;
}

// Without the setting nobody could answer a dialog in headless mode: every job becomes a new
// file in "stampe".
TEST(QtReportPrinter, HeadlessJobsBecomeNewFilesInThePrintFolder)
{
    // Without PdfOutput set, each print goes into a new file under "stampe", so two prints must
    // leave two files.
    TempFolder folder;
    const std::unique_ptr<ReportPrinter> printer =
        MakeReportPrinter(PlatformSettings(), folder.Path(), nullptr, [] { return nullptr; });
    ASSERT_TRUE(PrintDeliveryNote(*printer, NoteToPrint(), {}));
    ASSERT_TRUE(PrintDeliveryNote(*printer, NoteToPrint(), {}));

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "stampe")) {
        EXPECT_EQ(entry.path().extension(), ".pdf");
        // rfind with position 0 only matches at the start, so this is a prefix test on the file
        // name.
        EXPECT_EQ(entry.path().filename().string().rfind("stampa_da_Lm3_", 0), 0U);
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST(QtReportPrinter, AnUnwritablePdfIsAnError)
{
    TempFolder folder;
    // "occupato" is a regular file, so "occupato/bolla.pdf" has no directory to live in, and
    // printing must throw runtime_error.
    folder.Write("occupato", "not a folder");
    QtReportPrinter printer(
        PrintRoute::PdfFile, folder / "occupato" / "bolla.pdf", [] { return nullptr; }, nullptr);
    EXPECT_THROW(PrintDeliveryNote(printer, NoteToPrint(), {}), std::runtime_error);
}

// The windowed program on a system without printers: the operator is offered a PDF file.
class NoPrinterTest : public ::testing::Test {
protected:
    // The tests below depend on a machine with no printers; with real printers a print dialog
    // would open and block.
    void SetUp() override
    {
        if (!QPrinterInfo::availablePrinters().isEmpty()) {
            GTEST_SKIP() << "this machine has printers: the print dialog would open";
        }
    }

    // The count is recursive, so PDFs created under "stampe" are counted as well.
    int PdfFiles() const
    {
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            files += entry.path().extension() == ".pdf" ? 1 : 0;
        }
        return files;
    }

    TempFolder folder;
    ScriptedUi ui;
    // Passing &ui sends the printer's questions and file choices to the ScriptedUi, which answers
    // from its queues and records what was shown.
    std::unique_ptr<ReportPrinter> printer =
        MakeReportPrinter(PlatformSettings(), folder.Path(), &ui, [] { return nullptr; });
};

using Names = std::vector<std::string>;

// These are the records ScriptedUi keeps: ASK for a yes/no question, FILE for a file chooser.
const std::string kAskPdf = "ASK Nessuna stampante installata. Salvare la stampa in un file PDF?";
const std::string kChoosePdf = "FILE Salva la stampa in PDF";

TEST_F(NoPrinterTest, YesAndANamePrintIntoThatPdfWithItsExtensionAdded)
{
    // One Yes, then a file name without an extension, which must come out as bolla.pdf.
    ui.Answers = {true};
    ui.FileAnswers = {Utf8ToCp1252((folder / "bolla").string())};
    ASSERT_TRUE(PrintDeliveryNote(*printer, NoteToPrint(), {}));

    EXPECT_EQ(ui.Shown, (Names{kAskPdf, kChoosePdf}));
    EXPECT_EQ(ui.AskDefaults, std::vector<DefaultAnswer>{DefaultAnswer::Yes});
    EXPECT_EQ(folder.Read("bolla.pdf").substr(0, 4), "%PDF");
    // Offered in the print folder, made for the purpose, under the job's name.
    ASSERT_EQ(ui.FileFolders.size(), 1u);
    // The chooser is given CP1252 text, so it is converted back to UTF-8 before it is compared as
    // a path.
    const std::filesystem::path offered = Cp1252ToUtf8(ui.FileFolders.front());
    EXPECT_EQ(offered.parent_path(), folder / "stampe");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "stampe"));
    EXPECT_EQ(offered.filename().string().rfind("stampa_da_Lm3_", 0), 0u);
    EXPECT_EQ(offered.extension(), ".pdf");
    EXPECT_EQ(PdfFiles(), 1);
}

// Answers and Files are loaded into the ScriptedUi's queues, and Shown is the record each case
// must leave.
struct DeclineCase {
    const char* Name;
    std::deque<bool> Answers;
    std::deque<std::optional<std::string>> Files;
    Names Shown;
};

TEST_F(NoPrinterTest, NoOrNoFileChosenPrintsNothing)
{
    const DeclineCase cases[] = {
        {"no", {false}, {}, {kAskPdf}},
        {"no file", {true}, {std::nullopt}, {kAskPdf, kChoosePdf}},
    };
    for (const DeclineCase& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        // The fixture is shared by both cases, so earlier records are cleared and the queues are
        // refilled.
        ui.Shown.clear();
        ui.Answers = testCase.Answers;
        ui.FileAnswers = testCase.Files;
        int steps = 0;
        EXPECT_FALSE(
            PrintDeliveryNote(*printer, NoteToPrint(), [&steps](std::string_view) { ++steps; }));
        // A declined job reports no progress at all and leaves no PDF anywhere in the folder.
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(ui.Shown, testCase.Shown);
        EXPECT_EQ(PdfFiles(), 0);
    }
}

// A system without printers, whatever this machine has.
class PrinterlessPrinter : public QtReportPrinter {
public:
    using QtReportPrinter::QtReportPrinter;

protected:
    // Forcing this to false takes the no-printer path on any machine, so the test below never has
    // to skip.
    bool SystemHasPrinters() const override { return false; }
};

// Work the program does by itself asks nothing: its page goes into a new file in "stampe".
// What the operator prints into a file is named in the status bar.
TEST(QtReportPrinter, WithoutPrintersAnUnattendedPrintoutGoesIntoAPdfUnasked)
{
    TempFolder folder;
    ScriptedUi ui;
    PrinterlessPrinter printer(
        PrintRoute::Dialog, folder / "stampe", [] { return nullptr; }, &ui);

    // An Unattended job must not ask anything; its page goes straight into a new file in "stampe".
    const PrintOutcome printout =
        PrintDeliveryNote(printer, NoteToPrint(), {}, PrintAttendance::Unattended);

    ASSERT_TRUE(printout);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_EQ(printout.PdfFile.parent_path(), folder / "stampe");
    EXPECT_EQ(folder.Read("stampe/" + printout.PdfFile.filename().string()).substr(0, 4), "%PDF");
    EXPECT_TRUE(ui.Notices.empty()) << "the end of lot names it with its note";

    // The attended job asks, saves to the chosen file, and names that file in a status-bar notice.
    ui.Answers = {true};
    ui.FileAnswers = {Utf8ToCp1252((folder / "bolla.pdf").string())};
    const PrintOutcome chosen = PrintDeliveryNote(printer, NoteToPrint(), {});
    EXPECT_EQ(chosen.PdfFile, folder / "bolla.pdf");
    EXPECT_EQ(ui.Notices,
              Names{"Stampa salvata nel file " + Utf8ToCp1252((folder / "bolla.pdf").string())});
}

}  // namespace
}  // namespace ortavel
