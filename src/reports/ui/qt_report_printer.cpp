#include "reports/ui/qt_report_printer.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cctype>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "base/formats.h"
#include "base/text.h"
#include "config/platform_settings.h"
#include "operator/ui/fixed_pitch_font.h"
#include "operator/ui/qt_text.h"
#include "operator/ui_port.h"
#include "platform/local_time.h"

namespace ortavel {

namespace {

// The page is laid out in the units of a 600 dpi printer: the reports' fixed distances (the
// first line at 240, a gap of 5 after a rule, pens 3 wide) were chosen for such a printer.
constexpr int kPrinterResolution = 600;

// The folder of the printouts that go to files when no one names them, and where the operator
// is offered to save them when the system has no printer.
constexpr std::string_view kPrintFolder = "stampe";

constexpr std::string_view kNoPrinterQuestion =
    "Nessuna stampante installata. Salvare la stampa in un file PDF?";
constexpr std::string_view kSavePdfCaption = "Salva la stampa in PDF";
constexpr std::string_view kPdfFilter = "PDF (*.pdf)";

// The report font at a given size. The reports need fixed pitch: a family without it gives way
// to the system's fixed-pitch font, as a printer asked for a fixed-pitch face does.
class ReportFonts {
public:
    explicit ReportFonts(const ReportFont& font) : base_(ToQString(font.Name))
    {
        base_.setBold(font.Bold);
        base_.setItalic(font.Italic);
        base_.setUnderline(font.Underline);
        base_.setStrikeOut(font.StrikeOut);
        base_.setFixedPitch(true);
        base_.setStyleHint(QFont::TypeWriter);
        if (!QFontInfo(base_).fixedPitch()) {
            base_.setFamily(FixedPitchFont().family());
        }
    }

    QFont At(int size) const
    {
        QFont font = base_;
        font.setPointSize(size > 0 ? size : 1);
        return font;
    }

private:
    QFont base_;
};

class PrinterMeasure : public TextMeasure {
public:
    PrinterMeasure(QPrinter& printer, const ReportFonts& fonts) : printer_(printer), fonts_(fonts)
    {
    }

    int PageWidth() const override { return printer_.width(); }
    int TextWidth(int fontSize, std::string_view text) const override
    {
        return Metrics(fontSize).horizontalAdvance(ToQString(text));
    }
    // The height of a line of the font, whatever the text.
    int TextHeight(int fontSize, std::string_view) const override
    {
        return Metrics(fontSize).height();
    }

private:
    QFontMetrics Metrics(int fontSize) const { return {fonts_.At(fontSize), &printer_}; }

    QPrinter& printer_;
    const ReportFonts& fonts_;
};

// Replays the operations of a page on the painter.
class PageDrawer {
public:
    PageDrawer(QPainter& painter, const ReportFonts& fonts, const ReportProgressShown& progress)
        : painter_(painter), fonts_(fonts), progress_(progress)
    {
        painter_.setPen(QPen(Qt::black, kRulePenWidth));
    }

    void operator()(const SetFontSize& operation) { painter_.setFont(fonts_.At(operation.Size)); }
    // The operations place a text by its top; the painter by its baseline.
    void operator()(const DrawText& operation)
    {
        painter_.drawText(operation.X, operation.Y + painter_.fontMetrics().ascent(),
                          ToQString(operation.Text));
    }
    void operator()(const DrawRule& operation)
    {
        painter_.setPen(QPen(Qt::black, operation.PenWidth));
        painter_.drawLine(operation.X1, operation.Y, operation.X2, operation.Y);
    }
    void operator()(const DrawLine& operation)
    {
        painter_.setPen(QPen(Qt::black, operation.PenWidth));
        painter_.drawLine(operation.X1, operation.Y1, operation.X2, operation.Y2);
    }
    void operator()(const ReportProgress& operation)
    {
        if (progress_) {
            progress_(operation.Text);
        }
    }

private:
    QPainter& painter_;
    const ReportFonts& fonts_;
    const ReportProgressShown& progress_;
};

// A file name from the job title: letters and digits kept, every other run of characters one
// "_".
std::string FileNameStem(std::string_view jobTitle)
{
    std::string stem;
    for (const char character : jobTitle) {
        if (std::isalnum(static_cast<unsigned char>(character)) != 0) {
            stem += character;
        } else if (!stem.empty() && stem.back() != '_') {
            stem += '_';
        }
    }
    return stem;
}

std::string Timestamp(const LocalDateTime& when)
{
    return ZeroFilledNumber(when.year, 4) + ZeroFilledNumber(when.month, 2) +
           ZeroFilledNumber(when.day, 2) + "-" + ZeroFilledNumber(when.hour, 2) +
           ZeroFilledNumber(when.minute, 2) + ZeroFilledNumber(when.second, 2);
}

// A new file for the job; two jobs in the same second get numbered names.
std::filesystem::path NewFileInFolder(const std::filesystem::path& folder,
                                      std::string_view jobTitle)
{
    const std::string base = FileNameStem(jobTitle) + "_" + Timestamp(LocalNow());
    std::filesystem::path path = folder / (base + ".pdf");
    for (int number = 2; std::filesystem::exists(path); ++number) {
        path = folder / (base + "_" + std::to_string(number) + ".pdf");
    }
    return path;
}

void CreateFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("Impossibile creare la cartella delle stampe " + folder.string() +
                                 ": " + error.message());
    }
}

void SendToPdf(QPrinter& printer, const std::filesystem::path& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(QString::fromStdString(file.string()));
}

std::string PrinterName(const QPrinter& printer)
{
    const QString name =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    return FromQString(name);
}

bool EndsWithPdf(const std::filesystem::path& path)
{
    return EqualsIgnoreCase(path.extension().string(), ".pdf");
}

}  // namespace

QtReportPrinter::QtReportPrinter(PrintRoute route, std::filesystem::path pdfTarget,
                                 std::function<QWidget*()> parent, Ui* operatorUi)
    : route_(route),
      pdfTarget_(std::move(pdfTarget)),
      parent_(std::move(parent)),
      operatorUi_(operatorUi)
{
}

bool QtReportPrinter::SystemHasPrinters() const
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool QtReportPrinter::ChoosePrinter(QPrinter& printer, std::string_view jobTitle,
                                    PrintAttendance attendance) const
{
    switch (route_) {
        case PrintRoute::PdfFile:
            CreateFolder(pdfTarget_.parent_path());
            SendToPdf(printer, pdfTarget_);
            return true;
        case PrintRoute::PdfFolder:
            CreateFolder(pdfTarget_);
            SendToPdf(printer, NewFileInFolder(pdfTarget_, jobTitle));
            return true;
        case PrintRoute::Dialog:
            break;
    }
    if (attendance == PrintAttendance::Unattended) {
        // A QPrinter starts on the system's default printer.
        if (!SystemHasPrinters()) {
            CreateFolder(pdfTarget_);
            SendToPdf(printer, NewFileInFolder(pdfTarget_, jobTitle));
        }
        return true;
    }
    if (!SystemHasPrinters()) {
        const std::optional<std::filesystem::path> file = ChoosePdfInsteadOfPrinter(jobTitle);
        if (!file) {
            return false;
        }
        SendToPdf(printer, *file);
        return true;
    }
    QPrintDialog dialog(&printer, parent_ ? parent_() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

// A system without printers would otherwise print nothing without a word. The file offered is
// named as the print folder's own files are; a name chosen without ".pdf" is given it.
std::optional<std::filesystem::path> QtReportPrinter::ChoosePdfInsteadOfPrinter(
    std::string_view jobTitle) const
{
    if (operatorUi_ == nullptr ||
        !operatorUi_->Ask(MessageKind::Confirmation, kNoPrinterQuestion, DefaultAnswer::Yes)) {
        return std::nullopt;
    }
    CreateFolder(pdfTarget_);
    const std::filesystem::path offered = NewFileInFolder(pdfTarget_, jobTitle);
    const std::optional<std::string> chosen =
        operatorUi_->ChooseFileToSave(kSavePdfCaption, Utf8ToCp1252(offered.string()), kPdfFilter);
    if (!chosen) {
        return std::nullopt;
    }
    std::filesystem::path file = Cp1252ToUtf8(*chosen);
    if (!EndsWithPdf(file)) {
        file += ".pdf";
    }
    return file;
}

PrintOutcome QtReportPrinter::Print(std::string_view jobTitle, const ReportFont& font,
                                    const ReportLayout& layout, const ReportProgressShown& progress,
                                    PrintAttendance attendance)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kPrinterResolution);
    printer.setDocName(ToQString(jobTitle));
    if (!ChoosePrinter(printer, jobTitle, attendance)) {
        return {};
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw std::runtime_error("Impossibile stampare su " + PrinterName(printer));
    }
    const ReportFonts fonts(font);
    const ReportDocument document = layout(PrinterMeasure(printer, fonts));
    PageDrawer drawer(painter, fonts, progress);
    for (const ReportOperation& operation : document.Operations) {
        std::visit(drawer, operation);
    }
    if (!painter.end()) {
        throw std::runtime_error("Stampa non riuscita su " + PrinterName(printer));
    }
    PrintOutcome outcome{.Printed = true, .PdfFile = {}};
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        outcome.PdfFile = printer.outputFileName().toStdString();
        if (attendance == PrintAttendance::Operator && operatorUi_ != nullptr) {
            operatorUi_->ShowNotice(PdfFileNotice(outcome.PdfFile));
        }
    }
    return outcome;
}

std::unique_ptr<ReportPrinter> MakeReportPrinter(const PlatformSettings& settings,
                                                 const std::filesystem::path& workingFolder,
                                                 Ui* operatorUi, std::function<QWidget*()> parent)
{
    if (!settings.PdfOutput.empty()) {
        const std::filesystem::path target = workingFolder / settings.PdfOutput;
        const PrintRoute route = EndsWithPdf(target) ? PrintRoute::PdfFile : PrintRoute::PdfFolder;
        return std::make_unique<QtReportPrinter>(route, target, std::move(parent), operatorUi);
    }
    const PrintRoute route = operatorUi == nullptr ? PrintRoute::PdfFolder : PrintRoute::Dialog;
    return std::make_unique<QtReportPrinter>(route, workingFolder / kPrintFolder, std::move(parent),
                                             operatorUi);
}

}  // namespace ortavel
