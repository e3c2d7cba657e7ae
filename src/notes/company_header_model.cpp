/*
 * Lets the operator edit the four fixed-width company header lines as one text. Fill joins the
 * lines with their padding removed. Type accepts text only for RichEdit1 and caps it. Lines splits
 * the text back into four lines padded to width, and EditCompanyHeader saves them only when the
 * view is confirmed.
 */
#include "notes/company_header_model.h"

#include <vector>

#include "base/formats.h"
#include "base/text.h"

namespace ortavel {
namespace {

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The text up to its 96th character that is not a line end.
std::string WithinLimit(std::string_view text)
{
    // Only characters that are not line ends count. The cut falls on the first such character
    // after the limit, so line ends just past the limit stay: 96 letters followed by "\nX" keeps
    // the "\n" and drops "X".
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        if (IsLineEnd(text[end])) {
            continue;
        }
        if (characters == kCompanyHeaderMaxCharacters) {
            break;
        }
        ++characters;
    }
    return std::string(text.substr(0, end));
}

}  // namespace

std::string CompanyHeaderModel::Caption() const
{
    return std::string(kCompanyHeaderCaption);
}

bool CompanyHeaderModel::Type(std::string_view component, std::string_view text)
{
    // Any other component is refused and leaves the text unchanged.
    if (component != "RichEdit1") {
        return false;
    }
    RichEdit1 = WithinLimit(text);
    return true;
}

void CompanyHeaderModel::Fill(const CompanyHeader& header)
{
    RichEdit1.clear();
    for (std::size_t index = 0; index < header.size(); ++index) {
        // There is no line feed before the first line or after the last one.
        RichEdit1 += (index == 0 ? "" : "\n") + TrimmedRight(header[index]);
    }
}

CompanyHeader CompanyHeaderModel::Lines() const
{
    const std::vector<std::string> lines = SplitLines(RichEdit1);
    CompanyHeader header;
    for (std::size_t index = 0; index < header.size(); ++index) {
        // Missing lines are padded to blanks, and lines past the fourth are dropped.
        header[index] = FixedWidth(index < lines.size() ? lines[index] : "", kCompanyLineWidth);
    }
    return header;
}

bool EditCompanyHeader(Ui& ui, CompanyHeaderModel& model, CompanyHeader& header,
                       const std::filesystem::path& workingFolder)
{
    model.Fill(header);
    // On cancel, neither the header nor the file changes.
    if (!ui.RunModalView(model)) {
        return false;
    }
    const CompanyHeader typed = model.Lines();
    // The lines are saved before the caller's header is replaced.
    SaveCompanyHeader(workingFolder, typed);
    header = typed;
    return true;
}

}  // namespace ortavel
