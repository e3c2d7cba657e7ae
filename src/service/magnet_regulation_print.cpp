// "Stampa" of the magnet regulation: one page listing every exit's four delays.
#include <string>

#include "base/formats.h"
#include "reports/report_printer.h"
#include "service/magnet_regulation.h"
#include "service/service_sheet.h"

namespace ortavel {

namespace {

std::string ExitLine(const MachineConfig& config, int exit)
{
    std::string text = "Ritardo Magnete U" + ZeroFilledNumber(exit, 2) + "  ";
    const auto& steps = config.MagnetTable[static_cast<std::size_t>(exit - 1)];
    for (std::size_t line = 0; line < steps.size(); ++line) {
        if (line > 0) {
            text += " , ";
        }
        text += LeftAligned(std::to_string(2 * steps[line]), 3);
    }
    return text;
}

}  // namespace

ReportDocument MagnetTablePage(const MachineConfig& config, const LocalDateTime& when,
                               const TextMeasure& measure)
{
    ServiceSheet sheet(measure, when);
    for (int exit = 1; exit <= kRegulatedExits; ++exit) {
        sheet.Line(ExitLine(config, exit));
    }
    sheet.Rule();
    return sheet.Finish();
}

void MagnetRegulationModel::Print()
{
    if (context_.Printer == nullptr) {
        return;
    }
    const MachineConfig& config = *context_.Config;
    // The date is the one after the print dialog, when the page is laid out.
    context_.Printer->Print(
        kServiceJobTitle, ServiceSheetFont(),
        [&](const TextMeasure& measure) {
            return MagnetTablePage(config, context_.Clock(), measure);
        },
        {}, PrintAttendance::Operator);
}

}  // namespace ortavel
