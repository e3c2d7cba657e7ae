// Printing a report for real: the Qt printer writes the page into a PDF file.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/platform_settings.h"
#include "reports/note_report.h"
#include "reports/report_menus.h"
#include "reports/ui/qt_report_printer.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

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
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        text.append(buffer, count);
    }
    const int status = ::pclose(pipe);
    if (status != 0) {
        return std::nullopt;
    }
    return text;
}

TEST(QtReportPrinter, PrintsTheDeliveryNoteIntoAPdf)
{
    TempFolder folder;
    PlatformSettings settings;
    settings.PdfOutput = (folder / "bolla.pdf").string();
    const std::unique_ptr<ReportPrinter> printer =
        MakeReportPrinter(settings, folder.Path(), false, [] { return nullptr; });
    int steps = 0;
    ASSERT_TRUE(
        PrintDeliveryNote(*printer, NoteToPrint(), [&steps](std::string_view) { ++steps; }));

    EXPECT_EQ(steps, 20);
    EXPECT_EQ(folder.Read("bolla.pdf").substr(0, 4), "%PDF");
    const std::optional<std::string> text = PdfText(folder / "bolla.pdf");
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
    TempFolder folder;
    const std::unique_ptr<ReportPrinter> printer =
        MakeReportPrinter(PlatformSettings(), folder.Path(), true, [] { return nullptr; });
    ASSERT_TRUE(PrintDeliveryNote(*printer, NoteToPrint(), {}));
    ASSERT_TRUE(PrintDeliveryNote(*printer, NoteToPrint(), {}));

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "stampe")) {
        EXPECT_EQ(entry.path().extension(), ".pdf");
        EXPECT_EQ(entry.path().filename().string().rfind("stampa_da_Lm3_", 0), 0U);
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST(QtReportPrinter, AnUnwritablePdfIsAnError)
{
    TempFolder folder;
    folder.Write("occupato", "not a folder");
    QtReportPrinter printer(PrintRoute::PdfFile, folder / "occupato" / "bolla.pdf",
                            [] { return nullptr; });
    EXPECT_THROW(PrintDeliveryNote(printer, NoteToPrint(), {}), std::runtime_error);
}

TEST(QtReportPrinter, WithoutPrintersTheDialogRouteDeclines)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "this machine has printers: the print dialog would open";
    }
    TempFolder folder;
    const std::unique_ptr<ReportPrinter> printer =
        MakeReportPrinter(PlatformSettings(), folder.Path(), false, [] { return nullptr; });
    int steps = 0;
    EXPECT_FALSE(
        PrintDeliveryNote(*printer, NoteToPrint(), [&steps](std::string_view) { ++steps; }));
    EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace ortavel
