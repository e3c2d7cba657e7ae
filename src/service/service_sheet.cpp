/*
 * Lays out a service printout as one page of drawing operations in a fixed-pitch font. The
 * constructor sets the font size and draws the dated heading between two rules. Each Line draws at
 * the current y and advances it by the measured text height, while Rule draws without advancing.
 */
#include "service/service_sheet.h"

namespace ortavel {

namespace {

constexpr int kFirstRuleY = 260;
constexpr int kGapAfterRule = 5;

}  // namespace

ReportFont ServiceSheetFont()
{
    ReportFont font;
    font.Name = "Courier New";
    font.Bold = false;
    return font;
}

ServiceSheet::ServiceSheet(const TextMeasure& measure, const LocalDateTime& now)
    : measure_(measure),
      fontSize_(ServiceSheetFont().Size * 14 / 10),
      margin_(measure.PageWidth() / 10),
      ruleEnd_(measure.PageWidth() * 8 / 10),
      y_(kFirstRuleY)
{
    page_.Operations.emplace_back(SetFontSize{fontSize_});
    RuleAndGap();
    Line(" ---- Stampa INSTALLAZIONE ---------- data= " + ShortDate(now) + " " + LongTime(now) +
         " ");
    RuleAndGap();
}

void ServiceSheet::Line(const std::string& text)
{
    page_.Operations.emplace_back(DrawText{margin_, y_, text});
    y_ += measure_.TextHeight(fontSize_, text);
}

void ServiceSheet::Rule()
{
    // Draws at the current y without advancing; only RuleAndGap adds the 5-unit gap.
    page_.Operations.emplace_back(DrawRule{margin_, ruleEnd_, y_});
}

void ServiceSheet::RuleAndGap()
{
    Rule();
    y_ += kGapAfterRule;
}

}  // namespace ortavel
