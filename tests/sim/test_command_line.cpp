/*
 * Checks ParseCommandLine, which turns the control-unit simulator's options into a CommandLine
 * holding SimulatorOptions and a help flag, and which reports bad input by throwing
 * CommandLineError with a message naming the option.
 */
#include <gtest/gtest.h>

#include "control_unit/command_line.h"

namespace ortavel::sim {
namespace {

using namespace std::chrono_literals;

TEST(SimulatorCommandLineTest, NoOptionsGiveTheDefaults)
{
    // With no arguments, the board type is 4, output is not paced and no fault is set.
    const CommandLine line = ParseCommandLine({});
    EXPECT_FALSE(line.HelpRequested);
    EXPECT_EQ(line.Options.BoardType, 4);
    EXPECT_FALSE(line.Options.Paced);
    EXPECT_FALSE(line.Options.InitialFaults.Silent);
}

TEST(SimulatorCommandLineTest, EveryOptionReachesItsSetting)
{
    // One argument list sets every option. --19200 is what turns on Paced output, and
    // --lunghezza-errata selects the one-character-short reply.
    const CommandLine line = ParseCommandLine(
        {"--versione", "LM3 1.5", "--scheda", "2", "--perde-programmi", "--muto", "--senza-eco",
         "--eco-errata", "3", "--eco-lenta", "40", "--lunghezza-errata", "--19200", "--seme", "77",
         "--cassone-ogni", "50", "--traccia-per-stato", "250"});
    const SimulatorOptions& options = line.Options;
    EXPECT_EQ(options.FirmwareVersion, "LM3 1.5");
    EXPECT_EQ(options.BoardType, 2);
    EXPECT_TRUE(options.LosesPrograms);
    EXPECT_TRUE(options.InitialFaults.Silent);
    EXPECT_TRUE(options.InitialFaults.NoEcho);
    EXPECT_EQ(options.InitialFaults.WrongEchoPosition, 3);
    EXPECT_EQ(options.InitialFaults.EchoDelay, 40ms);
    EXPECT_EQ(options.InitialFaults.ReplyLength, ReplyLengthFault::OneShort);
    EXPECT_TRUE(options.Paced);
    EXPECT_EQ(options.Seed, 77U);
    EXPECT_EQ(options.CupsPerBin, 50);
    EXPECT_EQ(options.TraceCountPerPoll, 250);
    // Without --traccia-per-stato the trace count stays unset rather than zero.
    EXPECT_FALSE(ParseCommandLine({}).Options.TraceCountPerPoll.has_value());
    EXPECT_TRUE(ParseCommandLine({"--help"}).HelpRequested);
}

TEST(SimulatorCommandLineTest, BadOptionsAreNamedInTheMessage)
{
    // --board is unknown, 5 is beyond the board types, and 0, -1 and 1000 fall outside the ranges
    // their options take.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--board", "4"}, "opzione sconosciuta: --board"},
        {{"--scheda"}, "manca il valore di --scheda"},
        {{"--scheda", "5"}, "valore non valido per --scheda: 5"},
        {{"--scheda", "x"}, "valore non valido per --scheda: x"},
        {{"--eco-errata", "0"}, "valore non valido per --eco-errata: 0"},
        {{"--eco-lenta", "-1"}, "valore non valido per --eco-lenta: -1"},
        {{"--traccia-per-stato", "1000"}, "valore non valido per --traccia-per-stato: 1000"},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            ParseCommandLine(arguments);
            // Reached only if parsing did not throw.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const CommandLineError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace ortavel::sim
