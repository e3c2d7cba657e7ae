// Printing the reports with Qt: the operator's printers through the print dialog, or straight
// into PDF files where the installation asks for it and where no one could answer a dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "reports/report_printer.h"

class QPrinter;
class QWidget;

namespace ortavel {

struct PlatformSettings;

enum class PrintRoute {
    Dialog,     // the print dialog over the system's printers
    PdfFile,    // every printout replaces one PDF file
    PdfFolder,  // every printout is a new PDF file in a folder
};

class QtReportPrinter : public ReportPrinter {
public:
    // pdfTarget is the file or the folder of the PDF routes; parent gives the window the
    // dialog belongs to (it may give nullptr).
    QtReportPrinter(PrintRoute route, std::filesystem::path pdfTarget,
                    std::function<QWidget*()> parent);

    bool Print(std::string_view jobTitle, const ReportFont& font, const ReportLayout& layout,
               const ReportProgressShown& progress) override;

private:
    bool ChoosePrinter(QPrinter& printer, std::string_view jobTitle) const;

    PrintRoute route_;
    std::filesystem::path pdfTarget_;
    std::function<QWidget*()> parent_;
};

// The printer the program uses: the "stampa_pdf" setting (a ".pdf" file, or else a folder; a
// relative one is taken in the working folder) sends every printout there; otherwise the
// windowed program asks through the print dialog and the headless one writes new files into
// "stampe" in the working folder.
std::unique_ptr<ReportPrinter> MakeReportPrinter(const PlatformSettings& settings,
                                                 const std::filesystem::path& workingFolder,
                                                 bool headless, std::function<QWidget*()> parent);

}  // namespace ortavel
