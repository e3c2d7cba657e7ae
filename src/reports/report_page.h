// A printed page as data: the reports are computed as a list of drawing operations from their
// inputs and the printer's text measures, so every position and text is fixed without a printer,
// and the printing back end only replays the list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ortavel {

// The pen width of every rule, in printer units.
constexpr int kRulePenWidth = 3;

// Later texts are drawn at this size (points) until the next change.
struct SetFontSize {
    int Size = 0;
    bool operator==(const SetFontSize&) const = default;
};

// A Windows-1252 text whose top-left corner is at (X, Y).
struct DrawText {
    int X = 0;
    int Y = 0;
    std::string Text;
    bool operator==(const DrawText&) const = default;
};

// A horizontal line from (X1, Y) to (X2, Y).
struct DrawRule {
    int X1 = 0;
    int X2 = 0;
    int Y = 0;
    int PenWidth = kRulePenWidth;
    bool operator==(const DrawRule&) const = default;
};

// A line in any direction, from (X1, Y1) to (X2, Y2).
struct DrawLine {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int PenWidth = kRulePenWidth;
    bool operator==(const DrawLine&) const = default;
};

// A progress text for the operator, handed on when the printer reaches this point of the page.
struct ReportProgress {
    std::string Text;
    bool operator==(const ReportProgress&) const = default;
};

using ReportOperation = std::variant<SetFontSize, DrawText, DrawRule, DrawLine, ReportProgress>;

// One page of a report.
struct ReportDocument {
    std::vector<ReportOperation> Operations;
};

// The printer's measures, in its device units. Sizes are in points; texts are Windows-1252.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int PageWidth() const = 0;
    virtual int TextWidth(int fontSize, std::string_view text) const = 0;
    virtual int TextHeight(int fontSize, std::string_view text) const = 0;
};

// Writes a page from top to bottom. The printable width is four fifths of the page, after a
// margin of a tenth; "a line" is the height of the text printed last, measured in the size in
// force now, which is how the reports space their lines.
class PageWriter {
public:
    PageWriter(const TextMeasure& measure, int top);

    int Margin() const { return margin_; }
    int PrintableWidth() const { return printableWidth_; }
    // Where plain left texts start.
    int TextLeft() const { return margin_ + 10; }
    // x of the column at percent of the printable width.
    int Column(int percent) const;

    int Y() const { return y_; }
    void MoveDown(int units) { y_ += units; }
    // Moves down by count lines.
    void NewLines(int count);

    int FontSize() const { return fontSize_; }
    void SetSize(int size);

    void TextAt(int x, std::string_view text);
    void TextAtColumn(int percent, std::string_view text) { TextAt(Column(percent), text); }
    void PlainText(std::string_view text) { TextAt(TextLeft(), text); }
    // Ends at the right edge of the printable width.
    void RightAlignedText(std::string_view text);
    void CentredText(std::string_view text);
    void Rule();
    void Progress(std::string text);

    int Width(std::string_view text) const;

    ReportDocument Finish() { return std::move(document_); }

private:
    const TextMeasure& measure_;
    int margin_;
    int printableWidth_;
    int y_;
    int fontSize_ = 0;
    std::string lastText_;
    ReportDocument document_;
};

// Texts both reports print.
// " 1" .. " 9", "10" .. "12".
std::string GradeLabel(int grade);
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace ortavel
