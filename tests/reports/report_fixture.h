// A text measure with round numbers for the report layouts (a character is as wide as the font
// size, a line twice as high, the page 1000 wide: margin 100, printable width 800, plain texts
// at 110) and ways to look into the operations of a page.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "reports/report_page.h"
#include "reports/report_printer.h"

namespace ortavel::report_tests {

class FixedPitchMeasure : public TextMeasure {
public:
    int PageWidth() const override { return 1000; }
    int TextWidth(int fontSize, std::string_view text) const override
    {
        return fontSize * static_cast<int>(text.size());
    }
    int TextHeight(int fontSize, std::string_view) const override { return 2 * fontSize; }
};

template <typename Operation>
std::vector<Operation> All(const ReportDocument& document)
{
    std::vector<Operation> found;
    for (const ReportOperation& operation : document.Operations) {
        if (const auto* wanted = std::get_if<Operation>(&operation)) {
            found.push_back(*wanted);
        }
    }
    return found;
}

inline std::vector<std::string> TextsOf(const ReportDocument& document)
{
    std::vector<std::string> texts;
    for (const DrawText& text : All<DrawText>(document)) {
        texts.push_back(text.Text);
    }
    return texts;
}

inline bool Prints(const ReportDocument& document, std::string_view text)
{
    const std::vector<std::string> texts = TextsOf(document);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The one text drawn with these words; fails the test when there is not exactly one.
inline DrawText Drawn(const ReportDocument& document, std::string_view text)
{
    std::vector<DrawText> found;
    for (const DrawText& drawn : All<DrawText>(document)) {
        if (drawn.Text == text) {
            found.push_back(drawn);
        }
    }
    EXPECT_EQ(found.size(), 1U) << "\"" << text << "\"";
    return found.empty() ? DrawText{-1, -1, std::string(text)} : found.front();
}

// The texts drawn on one line of the page, from left to right.
inline std::vector<std::string> LineAt(const ReportDocument& document, int y)
{
    std::vector<DrawText> line;
    for (const DrawText& drawn : All<DrawText>(document)) {
        if (drawn.Y == y) {
            line.push_back(drawn);
        }
    }
    std::sort(line.begin(), line.end(),
              [](const DrawText& a, const DrawText& b) { return a.X < b.X; });
    std::vector<std::string> texts;
    for (const DrawText& drawn : line) {
        texts.push_back(drawn.Text);
    }
    return texts;
}

// Lays the page out with the fixed measure and replays its progress, or declines like a
// cancelled dialog.
class RecordingPrinter : public ReportPrinter {
public:
    PrintOutcome Print(std::string_view jobTitle, const ReportFont& font,
                       const ReportLayout& layout, const ReportProgressShown& progress,
                       PrintAttendance) override
    {
        Jobs.emplace_back(jobTitle);
        Font = font;
        if (!Accepts) {
            return {};
        }
        Page = layout(FixedPitchMeasure());
        for (const ReportProgress& step : All<ReportProgress>(Page)) {
            progress(step.Text);
        }
        return {.Printed = true, .PdfFile = {}};
    }

    bool Accepts = true;
    std::vector<std::string> Jobs;
    ReportFont Font;
    ReportDocument Page;
};

// A text expected at a position of the page.
struct Placed {
    std::string Text;
    int X;
    int Y;
};

inline void ExpectPlaced(const ReportDocument& document, const std::vector<Placed>& expected)
{
    for (const Placed& placed : expected) {
        const DrawText drawn = Drawn(document, placed.Text);
        EXPECT_EQ(drawn.X, placed.X) << placed.Text;
        EXPECT_EQ(drawn.Y, placed.Y) << placed.Text;
    }
}

// The heights of the page's rules, each checked to run across the printable width with a pen
// of 3.
inline std::vector<int> RuleHeights(const ReportDocument& document)
{
    std::vector<int> heights;
    for (const DrawRule& rule : All<DrawRule>(document)) {
        EXPECT_EQ(rule.X1, 101);
        EXPECT_EQ(rule.X2, 900);
        EXPECT_EQ(rule.PenWidth, 3);
        heights.push_back(rule.Y);
    }
    return heights;
}

// The font sizes the page sets, in order.
inline std::vector<int> FontSizes(const ReportDocument& document)
{
    std::vector<int> sizes;
    for (const SetFontSize& size : All<SetFontSize>(document)) {
        sizes.push_back(size.Size);
    }
    return sizes;
}

}  // namespace ortavel::report_tests
