// Printing the reports with Qt: the operator's printers through the print dialog, or straight
// into PDF files where the installation asks for it and where no one could answer a dialog. A
// system without printers offers the operator a PDF file instead.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "reports/report_printer.h"

class QPrinter;
class QWidget;

namespace ortavel {

struct PlatformSettings;
class Ui;

enum class PrintRoute {
    Dialog,     // the print dialog over the system's printers; without any, a PDF file the
                // operator names, offered in the pdfTarget folder. Unattended: the default
                // printer without the dialog, or without printers a new file in pdfTarget
    PdfFile,    // every printout replaces one PDF file
    PdfFolder,  // every printout is a new PDF file in a folder
};

class QtReportPrinter : public ReportPrinter {
public:
    // pdfTarget is the file or the folder of the PDF routes; parent gives the window the
    // dialog belongs to (it may give nullptr). The dialog route asks the operator through
    // operatorUi; without it a system without printers prints nothing.
    QtReportPrinter(PrintRoute route, std::filesystem::path pdfTarget,
                    std::function<QWidget*()> parent, Ui* operatorUi);

    // A PDF file written for the operator is named in the status bar.
    PrintOutcome Print(std::string_view jobTitle, const ReportFont& font,
                       const ReportLayout& layout, const ReportProgressShown& progress,
                       PrintAttendance attendance) override;

protected:
    // Whether the system has a printer to offer; a test stands in for a system without one.
    virtual bool SystemHasPrinters() const;

private:
    bool ChoosePrinter(QPrinter& printer, std::string_view jobTitle,
                       PrintAttendance attendance) const;
    std::optional<std::filesystem::path> ChoosePdfInsteadOfPrinter(std::string_view jobTitle) const;

    PrintRoute route_;
    std::filesystem::path pdfTarget_;
    std::function<QWidget*()> parent_;
    Ui* operatorUi_;
};

// The printer the program uses: the "stampa_pdf" setting (a ".pdf" file, or else a folder; a
// relative one is taken in the working folder) sends every printout there; otherwise the
// windowed program, which passes the operator's Ui, asks through the print dialog (or, without
// printers, for a PDF file in "stampe" in the working folder) and the headless one, which
// passes none, writes new files into "stampe".
std::unique_ptr<ReportPrinter> MakeReportPrinter(const PlatformSettings& settings,
                                                 const std::filesystem::path& workingFolder,
                                                 Ui* operatorUi, std::function<QWidget*()> parent);

}  // namespace ortavel
