// The levels' texts, the menu's table of levels, and the PINs: which are accepted and how they
// are hashed.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "access/menu_levels.h"
#include "access/pin_hash.h"
#include "access/user_level.h"

namespace ortavel {
namespace {

// UserLevelFromText reads back each text that UserLevelText writes.
TEST(UserLevel, TextsGoBothWays)
{
    for (UserLevel level : {UserLevel::Operatore, UserLevel::Capoturno, UserLevel::Tecnico}) {
        EXPECT_EQ(UserLevelFromText(UserLevelText(level)), level);
    }
    // Surrounding spaces and capital letters are accepted.
    EXPECT_EQ(UserLevelFromText(" Tecnico "), UserLevel::Tecnico);
    // Only the three level names are known, so the English word and the empty text both give
    // nullopt.
    EXPECT_EQ(UserLevelFromText("operator"), std::nullopt);
    EXPECT_EQ(UserLevelFromText(""), std::nullopt);
}

TEST(MenuLevels, EachEntryNeedsItsLevel)
{
    using enum MenuItem;
    // Each menu entry paired with the lowest level it requires, grouped by kind of entry.
    const std::pair<MenuItem, UserLevel> cases[] = {
        // What a lot needs, and the menus themselves.
        {ProgrammiModifica, UserLevel::Operatore},
        {BolleNuova, UserLevel::Operatore},
        {BolleStorico, UserLevel::Operatore},
        {LavorazioneFinePartita, UserLevel::Operatore},
        {AiutoInformazioni, UserLevel::Operatore},
        {FineFine, UserLevel::Operatore},
        {Servizio, UserLevel::Operatore},
        {Installazione, UserLevel::Operatore},
        // Under "Servizio", the operator's duties and consent.
        {ServizioAllarmi, UserLevel::Operatore},
        {ServizioAccedi, UserLevel::Operatore},
        {ServizioEsciUtente, UserLevel::Operatore},
        {ServizioAssistenzaRemota, UserLevel::Operatore},
        // Deletions, resets, backups and restores.
        {ProgrammiCancella, UserLevel::Capoturno},
        {BolleCancella, UserLevel::Capoturno},
        {BolleAzzeramento, UserLevel::Capoturno},
        {BolleSalvaSuFloppy, UserLevel::Capoturno},
        {LavorazioneAzzeramentoContabile, UserLevel::Capoturno},
        {LavorazioneAzzeramentoLavoro, UserLevel::Capoturno},
        {InstallazioneSalvaSuFloppy, UserLevel::Capoturno},
        {InstallazioneRipristinaDaFloppy, UserLevel::Capoturno},
        // Every other service entry.
        {AssistenzaPesoCalibrazione, UserLevel::Tecnico},
        {AssistenzaPesoResetCentralina, UserLevel::Tecnico},
        {AssistenzaColoreVideoDiretto, UserLevel::Tecnico},
        {InstallazioneCalibratrice, UserLevel::Tecnico},
        {InstallazioneRegolazioneMagneti, UserLevel::Tecnico},
        {ServizioEventi, UserLevel::Tecnico},
        {ServizioUtenti, UserLevel::Tecnico},
    };
    for (const auto& [item, level] : cases) {
        // MenuPath names the entry whose level differs.
        EXPECT_EQ(RequiredLevel(item), level) << MenuPath(item);
    }
}

TEST(Pin, FourToEightDigitsOnly)
{
    // Four to eight digits are accepted, and a PIN of all zeros is valid.
    for (const char* good : {"0000", "1234", "12345678"}) {
        EXPECT_TRUE(ValidPin(good)) << good;
    }
    // Too short, too long, a letter, a space, a point and digits outside ASCII are each refused.
    for (const char* bad : {"", "123", "123456789", "12a4", " 1234", "12.4", "١٢٣٤"}) {
        EXPECT_FALSE(ValidPin(bad)) << bad;
    }
}

TEST(Pin, TheHashIsSaltedAndVerifies)
{
    const std::string first = HashPin("4711");
    const std::string second = HashPin("4711");
    EXPECT_EQ(first.find("4711"), std::string::npos) << first;
    // Two hashes of the same PIN differ, so each must carry its own salt, and PinMatches has to
    // verify each one separately.
    EXPECT_NE(first, second);
    EXPECT_TRUE(PinMatches(first, "4711"));
    EXPECT_TRUE(PinMatches(second, "4711"));
    EXPECT_FALSE(PinMatches(first, "4712"));
    EXPECT_FALSE(PinMatches(first, ""));
    // An empty stored hash never matches anything.
    EXPECT_FALSE(PinMatches("", "4711"));
    // A PIN stored in clear does not match even itself, so only a real hash can verify a PIN.
    EXPECT_FALSE(PinMatches("4711", "4711"));
}

}  // namespace
}  // namespace ortavel
