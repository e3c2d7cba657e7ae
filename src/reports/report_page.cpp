/*
 * Computes page positions from the printer's measures and collects the drawing operations in
 * order. y_ and fontSize_ advance as texts, rules and size changes are added.
 */
#include "reports/report_page.h"

#include <utility>

#include "base/formats.h"

namespace ortavel {

PageWriter::PageWriter(const TextMeasure& measure, int top)
    : measure_(measure),
      margin_(measure.PageWidth() * 4 / 40),
      printableWidth_(measure.PageWidth() * 16 / 20),
      y_(top)
{
}

int PageWriter::Column(int percent) const
{
    // With that page, Column(50) is 496 + 1984 = 2480.
    return margin_ + printableWidth_ * percent / 100;
}

void PageWriter::NewLines(int count)
{
    // Before any text, lastText_ is empty, so the line height is measured on an empty text.
    y_ += count * measure_.TextHeight(fontSize_, lastText_);
}

void PageWriter::SetSize(int size)
{
    fontSize_ = size;
    document_.Operations.emplace_back(SetFontSize{size});
}

void PageWriter::TextAt(int x, std::string_view text)
{
    lastText_ = text;
    // An empty text adds no operation but still becomes the text later lines are measured by.
    if (!text.empty()) {
        document_.Operations.emplace_back(DrawText{x, y_, std::string(text)});
    }
}

void PageWriter::RightAlignedText(std::string_view text)
{
    TextAt(margin_ + printableWidth_ - Width(text), text);
}

void PageWriter::CentredText(std::string_view text)
{
    TextAt(margin_ + printableWidth_ / 2 - Width(text) / 2, text);
}

void PageWriter::Rule()
{
    // The rule spans from just inside the margin to the right edge, at the current y.
    document_.Operations.emplace_back(DrawRule{margin_ + 1, margin_ + printableWidth_, y_});
}

void PageWriter::Progress(std::string text)
{
    document_.Operations.emplace_back(ReportProgress{std::move(text)});
}

int PageWriter::Width(std::string_view text) const
{
    return measure_.TextWidth(fontSize_, text);
}

std::string GradeLabel(int grade)
{
    return RightAlignedNumber(grade, 2);
}

std::string FirstCharacters(std::string_view text, std::size_t count)
{
    // A count past the end gives the whole text.
    return std::string(text.substr(0, count));
}

}  // namespace ortavel
