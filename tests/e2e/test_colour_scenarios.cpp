// The colour system run by the real program against the simulated control unit and the
// simulated colour unit, both on this machine: the unit woken at start-up, configured step by
// step as the status bar follows it, a direct video frame shown and measured, and the unit
// halted over telnet when the operator leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/program_store.h"
#include "colour/colour_program_record.h"
#include "colour/colour_records.h"
#include "colour_unit/colour_unit_simulator.h"
#include "config/machine_config.h"
#include "config/profile_ini.h"
#include "control_unit/simulator.h"
#include "headless_fixture.h"
#include "support/run_until.h"
#include "support/sample_program.h"
#include "support/test_settings.h"

namespace ortavel {
namespace {

using testing::FieldShown;
using testing::kPatience;
using testing::TempFolder;

constexpr std::uint8_t kVideoSettingsCode = static_cast<std::uint8_t>(ColourCode::VideoSettings);
constexpr std::uint8_t kEncoderStatusCode = static_cast<std::uint8_t>(ColourCode::EncoderStatus);
constexpr std::uint8_t kEncoderSettingsCode =
    static_cast<std::uint8_t>(ColourCode::EncoderSettings);
constexpr std::uint8_t kProgramCode = static_cast<std::uint8_t>(ColourCode::ColourProgram);
constexpr std::uint8_t kUnitInfoCode = static_cast<std::uint8_t>(ColourCode::UnitInfo);

// Settings of the colour stage that differ from the defaults, so that what reaches the unit
// can only have come from this file. Line 2's window lies low in the picture.
constexpr const char* kColourSettings =
    "enc_rit_zero=12\r\nn_passi_enc=1200\r\nn_tazze_enc=12\r\ndelay_peso=7\r\n"
    "w1_x_center=110\r\nw2_y_offset=150\r\nliv_min_ch1=20\r\nliv_max_sat1=30\r\n"
    "krot_ch3=44\r\nmodo_operativo=2\r\n";

class ColourScenario : public testing::HeadlessFixture {
protected:
    ColourScenario() : ColourScenario(sim::ColourUnitOptions{}) {}
    explicit ColourScenario(const sim::ColourUnitOptions& unitOptions) : colour(unitOptions)
    {
        // The work program the control unit holds, with the colour limits around the orange
        // of the simulated fruit.
        GradingProgram apples = testing::NamedProgram("MELE");
        apples.MinimumLimit = "200";
        apples.BandShift = "260";
        apples.FacetLimit = "70";
        apples.ClassColour[1] = {"210", "220", "30", "40", "5", "6"};
        ProgramStore(folder / "programmi.lm3").SaveProgram(1, apples, true);

        sim::SimulatorOptions options;
        options.PreloadedProgram = 1;
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        colour.Start();

        std::string settings = testing::LoopbackSettings(unit->SlavePath());
        const std::string ports = "porta_colore=" + std::to_string(colour.LinkPort()) +
                                  "\r\nporta_telnet_colore=" + std::to_string(colour.TelnetPort()) +
                                  "\r\nporta_risveglio=" + std::to_string(colour.WakeUpPort()) +
                                  "\r\n";
        settings.insert(settings.find("\r\n") + 2, ports);
        folder.Write("ov7.ini", settings + kColourSettings +
                                    "[ov7]\r\ncom=1\r\n[custom]\r\nConnColore=si\r\n"
                                    "Colore Enable=si\r\n");
    }

    ColourSettings SavedColourSettings() const
    {
        MachineConfig config;
        LoadMachineConfig(config, ProfileIni(folder / "ov7.ini"));
        return config.Colour;
    }

    // Looks at the simulated colour unit until the condition holds or the patience runs out.
    template <typename Condition>
    ::testing::AssertionResult ColourUnitReaches(Condition condition, std::string_view awaited)
    {
        return testing::RunUntil([&] { return condition(colour.State()); }, kPatience, awaited);
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
    sim::ColourUnitSimulator colour;
};

std::size_t Count(const std::vector<std::uint8_t>& codes, std::uint8_t code)
{
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
}

// Every text status panel 4 showed, in order.
std::vector<std::string> ColourPanelTexts(const std::string& output)
{
    std::vector<std::string> texts;
    const std::string prefix = "PANEL 4 ";
    for (auto at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1)) {
        if (at == 0 || output[at - 1] == '\n') {
            const auto start = at + prefix.size();
            texts.push_back(output.substr(start, output.find('\n', start) - start));
        }
    }
    return texts;
}

TEST_F(ColourScenario, StatusFollowsTheUnitFromOffToItsProgramWithTheVideoSentOnlyByTheOperator)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 4 (C)ENC\n", kPatience)) << program->Output();
    // The unit waits for its video settings across a whole status poll: nothing sends them.
    const std::size_t polls = Count(colour.State().RequestCodes, kEncoderStatusCode);
    ASSERT_TRUE(ColourUnitReaches(
        [polls](const sim::ColourUnitState& state) {
            return Count(state.RequestCodes, kEncoderStatusCode) > polls + 1;
        },
        "a whole status poll more"));
    EXPECT_EQ(Count(colour.State().RequestCodes, kVideoSettingsCode), 0u);
    EXPECT_EQ(ColourPanelTexts(program->Output()).back(), "(C)ENC");

    // The service staff types the channels' resolutions and confirms.
    const std::size_t confirmedAt = program->Output().size();
    program->WriteLine(
        "menu Servizio/Assistenza Colore/Stato Video\nset dev0_nw_xr 380\nset dev0_nw_yr 285\n"
        "set dev1_nw_xr 640\nset dev1_nw_yr 480\n"
        "press Modifica");
    ASSERT_TRUE(program->WaitForOutput("PANEL 4 (C)PRG\n", kPatience, confirmedAt))
        << program->Output();

    // Each step shown once the one before it was done, the video after the confirmation.
    std::vector<std::string> steps;
    for (const std::string& text : ColourPanelTexts(program->Output())) {
        if (std::find(steps.begin(), steps.end(), text) == steps.end() && text != "(C)updating..") {
            steps.push_back(text);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"(C) OFF", "(C)STBY", "(C)ENC", "(C)VID", "(C)COLO",
                                               "(C)PRG"}));
    EXPECT_EQ(program->Output().find("PANEL 4 (C)VID\n"),
              program->Output().find("PANEL 4 (C)VID\n", confirmedAt))
        << program->Output();

    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    // What the unit holds is what the settings file holds: the file's own values, the
    // resolutions typed, and the work program's colour classes in slot 1.
    const ColourSettings saved = SavedColourSettings();
    EXPECT_EQ(saved.EncoderSteps, 1200);
    EXPECT_EQ(saved.Windows[0].XCentre, 110);
    EXPECT_EQ(saved.Channels[2].RotationFactor, 44);
    EXPECT_EQ(saved.Videos[1].ResolutionX, 640);
    EXPECT_EQ(saved.Videos[1].ResolutionY, 480);
    const sim::ColourUnitState state = colour.State();
    EXPECT_EQ(state.Encoder, EncoderSettingsOf(saved));
    EXPECT_EQ(state.Video, VideoSettingsOf(saved));
    EXPECT_EQ(state.Windows, ColourWindowsOf(saved));
    EXPECT_EQ(state.Levels, ColourLevelsOf(saved));
    EXPECT_EQ(Count(state.RequestCodes, kVideoSettingsCode), 1u);
    ASSERT_TRUE(state.Program);
    EXPECT_EQ(state.Program->Slot, 1);
    EXPECT_EQ(state.Program->MinimumLimit, 200);
    EXPECT_EQ(state.Program->BandShift, 260);
    EXPECT_EQ(state.Program->FacetLimit, 70);
    // Base colour, surface coverage, surface colour: the unit's order of the limits.
    EXPECT_EQ(state.Program->Classes[1],
              (std::array<std::uint16_t, kColourLimitsPerClass>{210, 220, 5, 6, 30, 40}));
    EXPECT_EQ(state.Program->Edited, 0);
}

// The frame is whole when both fruit are measured at their own size: the second line's window
// lies in the picture's last rows, and the view takes a frame only once all of its bytes are
// in.
TEST_F(ColourScenario, ADirectFrameArrivesWholeAndItsFruitAreMeasured)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 4 (C)STBY\n", kPatience)) << program->Output();
    // The operator moves line 2's window further down and confirms: the unit draws its fruit
    // there from now on.
    program->WriteLine(
        "menu Servizio/Assistenza Colore/Stato Colore\nset L2_nw_ot 160\npress Modifica");
    ASSERT_TRUE(ColourUnitReaches(
        [](const sim::ColourUnitState& state) {
            return state.Windows && state.Windows->Windows[1].YOffset == 160;
        },
        "the windows with the new offset"));
    EXPECT_EQ(SavedColourSettings().Windows[1].YOffset, 160);

    program->WriteLine(
        "menu Servizio/Assistenza Colore/Video Diretto\nset maskfruit 1\nset Dimens 1\n"
        "wait 5000\nshow\ncancel");
    ASSERT_TRUE(program->WaitForOutput("FIELD Diametro2 ", kPatience)) << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const std::string& output = program->Output();
    const sim::ColourUnitState state = colour.State();
    const auto& blobs = state.DirectBlobs[0];
    ASSERT_GT(blobs[1].CentreY + blobs[1].SemiAxisY, 260) << "line 2's fruit is not low";
    EXPECT_EQ(FieldShown(output, "Canale").value_or("-"), "Canale Video 1");
    EXPECT_EQ(FieldShown(output, "l1_text").value_or("-"), "1");
    EXPECT_EQ(FieldShown(output, "L2_text").value_or("-"), "2");
    // An ellipse measured from its centre: its length is its width, its diameter its height,
    // each within a pixel or two of the rim's darkening.
    const struct {
        const char* length;
        const char* diameter;
        const sim::Blob& blob;
    } lines[] = {{"lunghezza", "Diametro", blobs[0]}, {"lunghezza2", "Diametro2", blobs[1]}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.length);
        const auto length = FieldShown(output, line.length);
        const auto diameter = FieldShown(output, line.diameter);
        ASSERT_TRUE(length && diameter) << output;
        ASSERT_FALSE(length->empty() || diameter->empty()) << output;
        EXPECT_NEAR(std::stoi(*length), 2 * line.blob.SemiAxisX + 1, 2);
        EXPECT_NEAR(std::stoi(*diameter), 2 * line.blob.SemiAxisY, 2);
    }
}

struct FineCase {
    const char* name;
    const char* answer;
    const char* asked;
    int halts;  // and telnet sessions
};

class ColourFine : public ColourScenario, public ::testing::WithParamInterface<FineCase> {};

// "Fine": with Yes the program halts the unit over telnet and ends once it goes down, with no
// further command; with No it ends at once and the unit is left alone.
TEST_P(ColourFine, HaltsTheUnitOnlyWhenTheOperatorSaysSoAndEndsByItself)
{
    const FineCase& c = GetParam();
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 4 ", kPatience)) << program->Output();
    program->WriteLine(std::string("menu Fine/Fine\n") + c.answer);
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_NE(program->Output().find(c.asked), std::string::npos) << program->Output();

    const sim::HaltRecord halt = colour.Halt();
    EXPECT_EQ(halt.Sessions, c.halts);
    EXPECT_EQ(halt.Halts, c.halts);
    if (c.halts != 0) {
        EXPECT_EQ(halt.TerminalType, "VT100");
        EXPECT_EQ(halt.TypedLines, (std::vector<std::string>{"root", "48213", "halt"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ColourAnswers, ColourFine,
    ::testing::Values(FineCase{"Yes", "yes", "ASK Spegnere sistema Colore -> SI\n", 1},
                      FineCase{"No", "no", "ASK Spegnere sistema Colore -> NO\n", 0}),
    [](const ::testing::TestParamInfo<FineCase>& test) { return test.param.name; });

// The unit closes the connection at the first request for its information, which the link
// awaits without a time-out: the next connection asks again and the status polls go on.
TEST_F(ColourScenario, AfterADroppedConnectionTheStatusPollsResume)
{
    colour.SetFaults({.CloseAtRequest = kUnitInfoCode});
    auto program = Start(folder);
    EXPECT_TRUE(ColourUnitReaches(
        [](const sim::ColourUnitState& state) {
            const auto& codes = state.RequestCodes;
            const auto again = std::find(std::find(codes.begin(), codes.end(), kUnitInfoCode) + 1,
                                         codes.end(), kUnitInfoCode);
            return again != codes.end() && std::count(again, codes.end(), kEncoderStatusCode) >= 2;
        },
        "two status polls after the unit was asked again"))
        << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
}

class ColourEncoderLost : public ColourScenario {
protected:
    ColourEncoderLost() : ColourScenario(EncoderLost()) {}
    static sim::ColourUnitOptions EncoderLost()
    {
        sim::ColourUnitOptions options;
        options.InitialConfiguration = 6;
        return options;
    }
};

// Video and colour set up, the encoder lost, no program: status 6. The encoder settings go once
// the start-up hold-off is over, before any program.
TEST_F(ColourEncoderLost, TheUnitGetsItsEncoderSettingsBeforeItsProgram)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 4 (C)STBY\n", kPatience)) << program->Output();
    EXPECT_TRUE(ColourUnitReaches(
        [](const sim::ColourUnitState& state) {
            return Count(state.RequestCodes, kEncoderSettingsCode) > 0;
        },
        "the encoder settings"))
        << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    const std::vector<std::uint8_t> codes = colour.State().RequestCodes;
    EXPECT_LT(std::find(codes.begin(), codes.end(), kEncoderSettingsCode),
              std::find(codes.begin(), codes.end(), kProgramCode));
    EXPECT_EQ(colour.State().Encoder, EncoderSettingsOf(SavedColourSettings()));
}

TEST_F(ColourScenario, StartUpWakesTheUnitWithItsMagicPacket)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 4 (C) OFF\n", kPatience)) << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    ASSERT_TRUE(ColourUnitReaches(
        [this](const sim::ColourUnitState&) { return !colour.WakeUps().empty(); }, "a wake-up"));

    // "mac" left at its default: five bytes 255 and a sixth 0.
    const std::string mac = "\xff\xff\xff\xff\xff" + std::string(1, '\0');
    std::string expected = mac + std::string(1, '\0') + "\x74" + std::string(6, '\xff');
    for (int copy = 0; copy < 16; ++copy) {
        expected += mac;
    }
    expected += std::string(1, '\0') + "\x40" + std::string(1, '\0') + "\x90\x90\x40";
    ASSERT_EQ(expected.size(), 116u);
    EXPECT_EQ(colour.WakeUps(), std::vector<std::string>{expected});
}

}  // namespace
}  // namespace ortavel
