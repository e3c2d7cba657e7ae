// The company header view (TImpAzienda, "Impostazione Azienda"): the four report header lines
// in one multi-line box, and the flow that stores them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "archive/company_files.h"
#include "operator/ui_port.h"

namespace ortavel {

inline constexpr std::string_view kCompanyHeaderCaption = "Impostazione Azienda";

// The box holds the four lines of 24 characters; line ends do not count, so that four full
// lines always fit.
constexpr std::size_t kCompanyHeaderMaxCharacters = kCompanyLineCount * kCompanyLineWidth;

class CompanyHeaderModel : public ModalView {
public:
    // The box's text, lines separated by line feeds (a CR LF or a lone CR also ends a line).
    std::string RichEdit1;

    std::string Caption() const override;
    // Text past the 96th character is cut, as the box refuses it.
    bool Type(std::string_view component, std::string_view text) override;

    // The four lines in the box, without the blanks that pad them in the file: padded, the box
    // would start at its limit and refuse whatever the operator types.
    void Fill(const CompanyHeader& header);
    // Lines 1 to 4 of the box, each cut or padded to 24 characters; a missing line is blank,
    // further lines are ignored.
    CompanyHeader Lines() const;
};

// Shows the header in the view; on "Salva" the box's lines become the header, each cut or
// padded to 24 characters, and are stored in the working folder. True when stored.
bool EditCompanyHeader(Ui& ui, CompanyHeaderModel& model, CompanyHeader& header,
                       const std::filesystem::path& workingFolder);

}  // namespace ortavel
