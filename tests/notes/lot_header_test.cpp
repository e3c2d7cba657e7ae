/*
 * Tests the lot header model. Typing and editing cut each field to its length, and Header returns
 * the kept texts. EditLotHeader shows the "Dati Bolla" view and copies the edits into the header
 * only when the view closes with save; any other close puts the opening values back into the
 * model.
 */
#include "notes/lot_header.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;

TEST(LotHeaderTest, FieldsKeepOneCharacterLessThanTheirMaximum)
{
    LotHeaderModel model;
    // Numero keeps six characters and the caret stays at 3; Codice keeps 4, Descrizione 20 and
    // Note 30.
    EXPECT_TRUE(model.Edit("Numero", "1234567", 3));
    EXPECT_EQ(model.Field("Numero"), (FieldText{"123456", 3}));
    model.Type("Codice", "ABCDE");
    model.Type("Descrizione", std::string(25, 'd'));
    model.Type("Note", std::string(31, 'n'));
    const LotHeader header = model.Header();
    EXPECT_EQ(header.Code, "ABCD");
    EXPECT_EQ(header.Description, std::string(20, 'd'));
    EXPECT_EQ(header.Note, std::string(30, 'n'));
    EXPECT_FALSE(model.Type("Altro", "x"));
}

TEST(LotHeaderTest, SaveKeepsTheEditsAndAnyOtherCloseRestoresTheOpeningValues)
{
    LotHeaderModel model;
    LotHeader header{"C1", "ROSSI", "nota", "12"};
    model.Fill(header);
    ScriptedUi ui;
    const auto typeNumber = [](bool save) {
        return [save](ModalView& view) {
            view.Type("Numero", "99");
            return save;
        };
    };

    ui.ViewScripts = {typeNumber(false)};
    EditLotHeader(ui, model, header);
    EXPECT_EQ(ui.Shown.back(), "VIEW Dati Bolla");
    EXPECT_EQ(header.Number, "12");
    // Closing without save also restores the opening value in the model.
    EXPECT_EQ(model.Field("Numero").Text, "12");

    ui.ViewScripts = {typeNumber(true)};
    EditLotHeader(ui, model, header);
    EXPECT_EQ(header.Number, "99");
    // Fields the script did not type keep their values.
    EXPECT_EQ(header.Description, "ROSSI");
}

}  // namespace
}  // namespace ortavel
