// "Stampa" of the oscilloscope: the page carries the two axes of a chart, drawn a tenth of the
// page in from the left.
#include "diagnostics/oscilloscope.h"
#include "reports/report_printer.h"

namespace ortavel {

namespace {

constexpr int kAxisPen = 3;

ReportDocument ChartAxes(const TextMeasure& measure)
{
    const int margin = measure.PageWidth() / 10;
    ReportDocument page;
    page.Operations.emplace_back(DrawLine{margin + 1, 240, margin + 200, 240, kAxisPen});
    page.Operations.emplace_back(DrawLine{margin + 1, 241, margin + 1, 440, kAxisPen});
    return page;
}

}  // namespace

void OscilloscopeModel::Print()
{
    if (context_.Printer == nullptr || context_.Config == nullptr) {
        return;
    }
    context_.Printer->Print("stampa grafico da Lm3", context_.Config->PrintFont, ChartAxes, {},
                            PrintAttendance::Operator);
}

}  // namespace ortavel
