// "Stampa" of the magnet regulation: one page listing every exit's four delays, in the report
// font made larger by two fifths so that the columns read well from the machine.
#include <string>

#include "base/formats.h"
#include "reports/report_printer.h"
#include "service/magnet_regulation.h"

namespace ortavel {

namespace {

constexpr int kFirstRule = 260;
constexpr int kGapAfterRule = 5;

int EnlargedSize(const MachineConfig& config)
{
    return config.PrintFont.Size * 14 / 10;
}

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
    const int size = EnlargedSize(config);
    const int left = measure.PageWidth() / 10;
    const int right = measure.PageWidth() * 8 / 10;
    ReportDocument page;
    int y = kFirstRule;
    const auto rule = [&] { page.Operations.emplace_back(DrawRule{left, right, y}); };
    const auto text = [&](std::string line) {
        page.Operations.emplace_back(DrawText{left, y, line});
        y += measure.TextHeight(size, line);
    };
    page.Operations.emplace_back(SetFontSize{size});
    rule();
    y += kGapAfterRule;
    text(" ---- Stampa INSTALLAZIONE ---------- data= " + ShortDate(when) + " " + LongTime(when) +
         " ");
    rule();
    y += kGapAfterRule;
    for (int exit = 1; exit <= kRegulatedExits; ++exit) {
        text(ExitLine(config, exit));
    }
    rule();
    return page;
}

void MagnetRegulationModel::Print()
{
    if (context_.Printer == nullptr) {
        return;
    }
    const MachineConfig& config = *context_.Config;
    // The date is the one after the print dialog, when the page is laid out.
    context_.Printer->Print("Stampa Installazione da OV7", config.PrintFont,
                            [&](const TextMeasure& measure) {
                                return MagnetTablePage(config, context_.Clock(), measure);
                            },
                            {});
}

}  // namespace ortavel
