// Printing in headless mode: the reports go to PDF files without a dialog, and their text is
// what the operator reads on paper.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "archive/company_files.h"
#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "headless_fixture.h"
#include "support/sample_program.h"

namespace ortavel {
namespace {

using testing::kPatience;
using testing::TempFolder;

// The text of a PDF as pdftotext lays it out; nullopt without the tool.
std::optional<std::string> PdfText(const std::filesystem::path& pdf)
{
    // The text comes back on the tool's standard output because of the "-" target, and its error
    // messages are discarded so they never mix into the text.
    FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    // Reads in 4 KB chunks until fread returns zero, which happens at end of stream or on a read
    // error.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        text.append(buffer.data(), read);
    }
    // A failing exit status, such as pdftotext rejecting the file, gives nullopt rather than
    // partial text, so a broken PDF is not taken for an empty page.
    if (pclose(pipe) != 0) {
        return std::nullopt;
    }
    return text;
}

class PrintingScenario : public testing::HeadlessFixture {
protected:
    void SetUp() override
    {
        // Without the tool, PdfText could only return nullopt, so the scenario is skipped rather
        // than failed.
        if (std::system("command -v pdftotext >/dev/null") != 0) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        GradingProgram peaches = testing::NamedProgram("PESCHE GIALLE");
        // Boundary b gets 100 + 30·b: 100, 130, 160 and so on.
        for (std::size_t boundary = 0; boundary < kLimitCount; ++boundary) {
            peaches.Limit[0][boundary] = std::to_string(100 + 30 * boundary);
        }
        // Twelve grade names, CAL1 to CAL12; the program page is later checked for "CAL12".
        for (std::size_t row = 0; row < 12; ++row) {
            peaches.Grades[0][row].Name = "CAL" + std::to_string(row + 1);
        }
        // Stored as program 7, which the note's ProgramNumber "07" points to; the note page is
        // checked for "07 - PESCHE GIALLE".
        ProgramStore(folder / "programmi.lm3").SaveProgram(7, peaches, false);
        DeliveryNote note;
        note.ProgramNumber = "07";
        note.NoteDate = "12-12-26";
        note.NoteTime = "09:05";
        note.NoteNumber = "A12";
        note.ProducerCode = "P07";
        note.ProducerName = "AZ. AGR. BELLINI";
        // Calibre c gets (c+1)·1000, so the totals rise 1000, 2000 and so on. The expected "12000
        // gr" is the twelfth total, and "78000 gr" is 1+…+12 = 78 thousands.
        for (std::size_t calibre = 0; calibre < note.CalibreTotal.size(); ++calibre) {
            note.CalibreTotal[calibre] = std::to_string((calibre + 1) * 1000);
        }
        note.BenchReject = "0";
        note.SelectionReject = "0";
        NoteArchive(folder.Path()).WriteNote(1, note);
        SaveCompanyHeader(folder.Path(), {"ORTOFRUTTA ROMAGNOLA", "Via dei Frutteti, 12", "", ""});
        // No serial path is given, so no unit answers here; the test therefore waits for panel 3
        // to show off.
        WriteSettings(folder, {}, "[custom]\r\nTotali_grammi=1\r\n");
    }

    std::vector<std::filesystem::path> Printouts() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        // With the error_code overload, a missing "stampe" folder yields no entries instead of
        // throwing, and the size assertion below reports it.
        for (const auto& entry : std::filesystem::directory_iterator(folder / "stampe", error)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    TempFolder folder;
};

TEST_F(PrintingScenario, ANoteAndAProgramArePrintedToPdf)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience)) << program->Output();
    program->WriteLine("menu Bolle/Stampa\nrow 1");
    // The program print is typed only after the note print reports 100 %.
    ASSERT_TRUE(program->WaitForOutput("PANEL 2 Stampa Bolla 100 %\n", kPatience))
        << program->Output();
    program->WriteLine("menu Programmi/Stampa\nrow 1");
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const auto files = Printouts();
    ASSERT_EQ(files.size(), 2U) << program->Output();
    // The two files are told apart by name prefix, not by their sorted position.
    const auto programPage =
        PdfText(files[0].filename().string().starts_with("Stampa_Prog") ? files[0] : files[1]);
    const auto notePage =
        PdfText(files[0].filename().string().starts_with("stampa_da") ? files[0] : files[1]);
    ASSERT_TRUE(notePage && programPage);
    for (const char* expected :
         {"ORTOFRUTTA ROMAGNOLA", "-> LAVORAZIONE <-", "-> RIPARTIZIONE CALIBRI <-",
          "-> TOTALI FINALI <-", "Registrazione n. :      1", "AZ. AGR. BELLINI",
          "PROGRAMMA N. : 07 - PESCHE GIALLE", "12000 gr", "78000 gr"}) {
        EXPECT_NE(notePage->find(expected), std::string::npos) << expected << "\n" << *notePage;
    }
    for (const char* expected :
         {"ORTOFRUTTA ROMAGNOLA", "PROGRAMMA N. :", "7 - PESCHE GIALLE", "CAL12", "Uscite"}) {
        EXPECT_NE(programPage->find(expected), std::string::npos) << expected << "\n"
                                                                  << *programPage;
    }
}

}  // namespace
}  // namespace ortavel
