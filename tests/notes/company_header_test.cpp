/*
 * Tests the editing of the four-line company header: EditCompanyHeader shows one modal view, a
 * scripted step reads the box text, types a replacement and chooses whether to save. With no
 * "lm3.az" in a fresh folder, the default lines are shown; saving writes four fixed-width lines to
 * that file back to back, with no separators.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/company_files.h"
#include "notes/company_header_model.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// resize both pads with spaces and cuts, so the result is always exactly one line wide.
std::string Line(std::string text)
{
    text.resize(kCompanyLineWidth, ' ');
    return text;
}

// Shows the header, types the box's text, and saves; returns what the flow left.
struct Edited {
    bool Stored;
    CompanyHeader Header;
    std::string FileBytes;
    std::string ShownText;
};

// Each call uses a fresh folder, so the file starts absent. FileBytes stays empty when the script
// does not save.
Edited EditWith(const std::string& typed, bool save = true)
{
    const TempFolder folder;
    CompanyHeader header = LoadCompanyHeader(folder.Path());
    CompanyHeaderModel model;
    ScriptedUi ui;
    std::string shown;
    ui.ViewScripts.push_back([&](ModalView& view) {
        shown = model.RichEdit1;
        EXPECT_TRUE(view.Type("RichEdit1", typed));
        return save;
    });
    const bool stored = EditCompanyHeader(ui, model, header, folder.Path());
    // Exactly one view, the company settings, is shown per edit.
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"VIEW Impostazione Azienda"}));
    return {stored, header, folder.Read("lm3.az"), shown};
}

TEST(CompanyHeaderModelTest, ShowsTheFourLinesOfTheHeader)
{
    const Edited edited = EditWith("", false);
    // The lines are shown unpadded and joined by '\n': two texts and two blank lines give
    // "...ortofrutta\n\n".
    EXPECT_EQ(edited.ShownText, "ORTAVEL CALIBRATRICI\nSelezione ortofrutta\n\n");
    EXPECT_FALSE(edited.Stored);
    EXPECT_EQ(edited.FileBytes, "");
    EXPECT_EQ(edited.Header[0], Line("ORTAVEL CALIBRATRICI"));
}

// The lines are shown without their padding, so the box has room for what the operator types
// at the end of a line; the file gets its 24-character lines back.
TEST(CompanyHeaderModelTest, TypingAtTheEndOfAShownLineIsKept)
{
    const TempFolder folder;
    CompanyHeader header = LoadCompanyHeader(folder.Path());
    CompanyHeaderModel model;
    ScriptedUi ui;
    ui.ViewScripts.push_back([&](ModalView& view) {
        std::string text = model.RichEdit1;
        // " SRL" goes in before the first line end, making the first line exactly 24 characters.
        text.insert(text.find('\n'), " SRL");
        EXPECT_TRUE(view.Type("RichEdit1", text));
        return true;
    });
    ASSERT_TRUE(EditCompanyHeader(ui, model, header, folder.Path()));
    EXPECT_EQ(folder.Read("lm3.az"),
              "ORTAVEL CALIBRATRICI SRL" + Line("Selezione ortofrutta") + Line("") + Line(""));
}

TEST(CompanyHeaderModelTest, SavedLinesAreCutOrPaddedAndMissingOnesBlank)
{
    struct Case {
        std::string Typed;
        CompanyHeader Expected;
    };
    // CRLF counts as one line end, and a trailing one adds no line. Text past 24 characters is cut
    // ("Cooperativa Frutta Bella" is 24), a fifth line is dropped, and empty text gives four blank
    // lines.
    const Case cases[] = {
        {"Frutta Bella\nCesena", {Line("Frutta Bella"), Line("Cesena"), Line(""), Line("")}},
        {"Frutta Bella\r\nCesena\r\n", {Line("Frutta Bella"), Line("Cesena"), Line(""), Line("")}},
        {"Cooperativa Frutta Bella di Cesena\nB\nC\nD\nE",
         {"Cooperativa Frutta Bella", Line("B"), Line("C"), Line("D")}},
        {"", {Line(""), Line(""), Line(""), Line("")}},
    };
    for (const Case& test : cases) {
        const Edited edited = EditWith(test.Typed);
        EXPECT_TRUE(edited.Stored);
        EXPECT_EQ(edited.Header, test.Expected) << test.Typed;
        EXPECT_EQ(edited.FileBytes,
                  test.Expected[0] + test.Expected[1] + test.Expected[2] + test.Expected[3]);
    }
}

TEST(CompanyHeaderModelTest, BoxHoldsAtMost96CharactersBesideTheLineEnds)
{
    CompanyHeaderModel model;
    // Ninety-six letters, four lines of 24, with line ends not counted toward the limit; the extra
    // 'e' leaves the text as it was.
    const std::string full = std::string(24, 'a') + "\r\n" + std::string(24, 'b') + "\n" +
                             std::string(24, 'c') + "\n" + std::string(24, 'd');
    model.Type("RichEdit1", full + "e");
    EXPECT_EQ(model.RichEdit1, full);
    EXPECT_EQ(model.Lines()[3], std::string(24, 'd'));

    model.Type("RichEdit1", std::string(100, 'x'));
    EXPECT_EQ(model.RichEdit1, std::string(96, 'x'));
    // Type answers false for a box the model does not have.
    EXPECT_FALSE(model.Type("Memo1", "x"));
}

}  // namespace
}  // namespace ortavel
