// The installation view: what it shows of the settings, what it takes back on "Salva", the
// restart of the serial side through the workstation's links, the printed page, the help and
// the about view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "config/settings_service.h"
#include "reports/report_fixture.h"
#include "service/installation.h"
#include "service/installation_operations.h"
#include "service/installation_print.h"
#include "supervision/supervision_state.h"
#include "support/recording_events.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel::testing {
namespace {

using report_tests::FixedPitchMeasure;
using ::testing::ElementsAre;

// Typed into the view, then taken back into the settings.
MachineConfig TypedAndTakenBack(const std::vector<std::pair<std::string, std::string>>& typing)
{
    // The view is filled from a default config, so any field not typed takes its default back.
    MachineConfig config;
    InstallationModel view;
    view.Fill(config);
    for (const auto& [component, text] : typing) {
        // Type returns false for a component the view does not have.
        EXPECT_TRUE(view.Type(component, text)) << component;
    }
    view.TakeBack(config);
    return config;
}

TEST(InstallationModelTest, NumbersAreReadFromTheStartOfEachTextAndTheTareDelayStrictly)
{
    struct Case {
        std::string Component;
        std::string Text;
        std::function<int(const MachineConfig&)> Stored;
        int Expected;
    };
    // The tare delay takes back only a text that reads wholly as a number, so "1x" yields 0 while
    // " 3" yields 3. The other fields read a leading number, with its sign, and stop at the first
    // non-digit: "1x" gives 1, "  -12a" gives -12, "7 0" gives 7, while "x1" and "" give 0.
    const std::vector<Case> cases{
        {"rittara", "1x", [](const MachineConfig& c) { return c.TareDelay; }, 0},
        {"rittara", " 3", [](const MachineConfig& c) { return c.TareDelay; }, 3},
        {"PesMin", "1x", [](const MachineConfig& c) { return c.MinimumWeight; }, 1},
        {"PesMin", "x1", [](const MachineConfig& c) { return c.MinimumWeight; }, 0},
        {"NumTazze1", "  -12a", [](const MachineConfig& c) { return c.CupCount; }, -12},
        {"UsciteSel2", "", [](const MachineConfig& c) { return c.ExitCount; }, 0},
        {"Kappa3", " 998", [](const MachineConfig& c) { return c.LineK[2]; }, 998},
        {"Fin4", "7 0", [](const MachineConfig& c) { return c.WeighEnd[3]; }, 7},
        {"DurataMagn", "35", [](const MachineConfig& c) { return c.MagnetDuration; }, 35},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Component + " \"" + test.Text + "\"");
        EXPECT_EQ(test.Stored(TypedAndTakenBack({{test.Component, test.Text}})), test.Expected);
    }
}

TEST(InstallationModelTest, TheLastDistanceServesTheExitsPastTheView)
{
    // The Dist24 field keeps only two characters, so "172" becomes 17, and that one value fills
    // every distance from index 23 to kDistanceCount - 1.
    const MachineConfig config = TypedAndTakenBack({{"Dist23", "9"}, {"Dist24", "172"}});
    EXPECT_EQ(config.Distance[22], 9);
    // Only two characters are typed.
    for (std::size_t exit = 23; exit < kDistanceCount; ++exit) {
        EXPECT_EQ(config.Distance[exit], 17) << "Distance " << exit + 1;
    }
}

TEST(InstallationModelTest, TheTareTypeSetsPerCupIncrementalAndStepBothWays)
{
    struct Case {
        const char* Type;
        bool PerCup;
        bool Incremental;
        int Step;
    };
    // One line tare, one per cup, and three incremental steps. Only the incremental entries set
    // TareIncremental, and their step comes from the entry.
    for (const Case& test :
         {Case{"TARA/LINEA", false, false, 1}, Case{"TARA/TAZZA", true, false, 1},
          Case{"TARA INC.(1gr)", true, true, 1}, Case{"TARA INC.(4gr)", true, true, 4},
          Case{"TARA INC.(6gr)", true, true, 6}}) {
        SCOPED_TRACE(test.Type);
        const MachineConfig config = TypedAndTakenBack({{"tiptara", test.Type}});
        EXPECT_EQ(config.TarePerCup, test.PerCup);
        EXPECT_EQ(config.TareIncremental, test.Incremental);
        EXPECT_EQ(config.TareStep, test.Step);
        InstallationModel shown;
        shown.Fill(config);
        // Fields()[7] is the tare-type field; filling the view again shows the same entry.
        EXPECT_EQ(shown.Fields()[7].Text, test.Type);
    }
}

TEST(InstallationModelTest, FillShowsTheSettingsRightAlignedAndTheListsByTheirEntries)
{
    MachineConfig config;
    config.SerialPort = 3;
    config.AuxSerialPort = 0;
    config.ExitCount = 8;
    config.CupCount = 120;
    config.LineK[0] = 980;
    config.MagnetDuration = 5;
    config.MagnetActivation = kMagnetActivationFull;
    config.EncoderRightHand = true;
    InstallationModel view;
    view.Fill(config);
    PlatformSettings platform;
    platform.ComPaths[2] = "/dev/ttyUSB0";
    view.ShowPortDevices(platform);

    // Worked widths: exits " 8" (two characters), cups " 120" and K " 980" (four), magnet duration
    // "05" (two, zero-padded). Port 0 reads "non abilitata".
    const std::vector<ViewField> fields = view.Fields();
    const auto text = [&fields](std::string_view component) {
        for (const ViewField& field : fields) {
            if (field.Component == component) {
                return field.Text;
            }
        }
        return std::string("<none>");
    };
    EXPECT_EQ(text("ComSel1"), "COM3");
    EXPECT_EQ(text("ComSel2"), "non abilitata");
    EXPECT_EQ(text("UsciteSel2"), " 8");
    EXPECT_EQ(text("NumTazze1"), " 120");
    EXPECT_EQ(text("Kappa1"), " 980");
    EXPECT_EQ(text("DurataMagn"), "05");
    EXPECT_EQ(text("TipoAttivMagn1"), "100%");
    EXPECT_EQ(text("SpeedButton1"), "Destra");
    // The description appends the device path; ComPaths[2] belongs to COM3.
    EXPECT_EQ(view.PortDescription(3), "COM3 (/dev/ttyUSB0)");
    EXPECT_EQ(view.PortDescription(0), "non abilitata");

    // The encoder's button switches side; an entry that is not in a list leaves the list alone.
    EXPECT_EQ(view.Press("SpeedButton1"), PressOutcome::Done);
    // "COM33" is not among the list's entries. Type still accepts it, but the port taken back
    // stays 3.
    EXPECT_TRUE(view.Type("ComSel1", "COM33"));
    // "5x" is read as its leading 5.
    EXPECT_TRUE(view.Type("DurataMagn", "5x"));
    EXPECT_FALSE(view.Type("Dist25", "1"));
    MachineConfig taken;
    view.TakeBack(taken);
    EXPECT_FALSE(taken.EncoderRightHand);
    EXPECT_EQ(taken.SerialPort, 3);
    EXPECT_EQ(taken.MagnetDuration, 5);
    EXPECT_EQ(taken.MagnetActivation, kMagnetActivationFull);
}

// The operations on a scripted operator, with the workstation's links counted.
class ServiceInstallationTest : public ::testing::Test {
protected:
    ServiceInstallationTest()
    {
        // config is a reference to the live settings, so port 1 is what a save compares the typed
        // port with.
        config.SerialPort = 1;
        // A followed work program makes the save's reset to kNoProgram visible.
        state.Unit.FollowWorkProgram(4);
    }

    // Yes to the question, then the view typed into and confirmed with "Salva".
    void ConfirmWith(std::vector<std::pair<std::string, std::string>> typing)
    {
        ui.Answers.push_back(true);
        // The script runs when the view opens and reports whether "Button1" confirmed it.
        ui.ViewScripts.push_back([typing](ModalView& view) {
            for (const auto& [component, text] : typing) {
                view.Type(component, text);
            }
            // A reference dynamic_cast throws std::bad_cast if the view is not a LiveView.
            return dynamic_cast<LiveView&>(view).Press("Button1") == PressOutcome::Confirms;
        });
        service.Impostazione1Click();
    }

    TempFolder folder;
    ScriptedUi ui;
    testing::RecordingEvents events;
    SettingsService settings{folder / "ov7.ini", events};
    MachineConfig& config = settings.Live();
    PlatformSettings platform;
    SupervisionState state;
    // Null until a test sets it. The service is given the pointer itself, so an assignment made
    // later in a test reaches it.
    std::unique_ptr<ReportPrinter> printer;
    // What the installation asked of the program around it.
    class RecordingPorts : public DevicePorts, public HelpViewer, public ColourUnitIdentity {
    public:
        // Records the port and answers with PortAvailable as the link's success.
        bool RestartControlUnitLink(int port) override
        {
            LinkRestarts.push_back(port);
            return PortAvailable;
        }
        void RestartBinReader() override { ++ReaderRestarts; }
        bool OpenHelp(const std::filesystem::path& page) override
        {
            HelpOpened.push_back(page);
            return HelpShown;
        }
        std::string ColourUnitInformation() override { return "non rilevata"; }

        std::vector<int> LinkRestarts;
        int ReaderRestarts = 0;
        bool PortAvailable = true;
        bool HelpShown = true;
        std::vector<std::filesystem::path> HelpOpened;
    };
    RecordingPorts ports;
    // These references name the recorder's fields directly in the tests.
    std::vector<int>& linkRestarts = ports.LinkRestarts;
    int& readerRestarts = ports.ReaderRestarts;
    bool& portAvailable = ports.PortAvailable;
    std::vector<std::filesystem::path>& helpOpened = ports.HelpOpened;
    // A fixed clock and a program folder of <folder>/bin, under which the help lookup starts.
    ServiceInstallation service{{.ui = ui,
                                 .settings = settings,
                                 .platform = platform,
                                 .state = state,
                                 .printer = printer,
                                 .clock = [] { return LocalDateTime{2024, 3, 7, 9, 5, 2}; },
                                 .workingFolder = folder.Path(),
                                 .programFolder = folder / "bin",
                                 .version = "1.2.3",
                                 .devices = ports,
                                 .help = ports,
                                 .colourUnit = ports}};
};

TEST_F(ServiceInstallationTest, SalvaOnTheSamePortKeepsTheLinkAndStartsOneNewReader)
{
    // Panels filled beforehand so that the save can be seen clearing them.
    ui.Panels[0] = "P1";
    ui.Panels[1] = "Bolla";
    ConfirmWith({{"NumTazze1", "150"}});

    EXPECT_EQ(ui.Shown.front(),
              "ASK Attenzione! le modifiche apportate nel quadro che segue possono alterare il "
              "funzionamento della macchina. Si vuole proseguire?");
    EXPECT_EQ(config.CupCount, 150);
    // The port is unchanged, so the link is left alone; the reader is still restarted once.
    EXPECT_TRUE(linkRestarts.empty());
    EXPECT_EQ(readerRestarts, 1);
    EXPECT_EQ(ui.Panels[0], "");
    EXPECT_EQ(ui.Panels[1], "");
    // The save asks the unit to reinitialise and drops the followed program.
    EXPECT_TRUE(state.Unit.ReinitRequested());
    EXPECT_EQ(state.Unit.WorkProgram(), kNoProgram);
    EXPECT_NE(folder.Read("ov7.ini").find("150"), std::string::npos);
    // The control-unit string is rebuilt from the saved settings.
    EXPECT_NE(config.ControlUnitConfigString, MachineConfig().ControlUnitConfigString);
}

// A value changed in the view and saved is an event with its key, old and new value, and the
// view it came from; the settings the first save only writes out are none.
TEST_F(ServiceInstallationTest, AChangedValueIsAnEventWithItsOldAndNewValue)
{
    // The first save only writes the file out and records no event, so the second one shows a
    // single change, 150 to 160.
    ConfirmWith({{"NumTazze1", "150"}});
    ASSERT_TRUE(events.Lines.empty()) << events.Lines.front();
    ConfirmWith({{"NumTazze1", "160"}});
    EXPECT_THAT(events.Lines, ElementsAre("impostazione info ov7.ini [ov7] num_tazze: 150 -> 160 "
                                          "(installazione)"));
}

TEST_F(ServiceInstallationTest, ANewPortRestartsTheLinkOrEndsTheProgramWhenItIsMissing)
{
    // A new, available port restarts the link on 3, restarts the reader once, and leaves the
    // program running.
    ConfirmWith({{"ComSel1", "COM3"}});
    EXPECT_EQ(linkRestarts, std::vector<int>{3});
    EXPECT_EQ(readerRestarts, 1);
    EXPECT_EQ(ui.Closes, 0);

    portAvailable = false;
    // With the port unavailable, the link is still tried on 16. The operator is told, the UI is
    // closed once, and the reader is not restarted again.
    ConfirmWith({{"ComSel1", "COM16"}});
    EXPECT_EQ(linkRestarts, (std::vector<int>{3, 16}));
    EXPECT_EQ(ui.Shown.back(), "ERROR Com non disponibile nel computer, il programma terminera!");
    EXPECT_EQ(ui.Closes, 1);
    EXPECT_EQ(readerRestarts, 1);
}

TEST_F(ServiceInstallationTest, NoOrAnUnconfirmedViewChangesNothing)
{
    // "No" to the warning: the view is never opened.
    ui.Answers.push_back(false);
    service.Impostazione1Click();
    ui.Answers.push_back(true);
    // The second time the view opens but is left unconfirmed, so the typed values are dropped.
    ui.ViewScripts.push_back([](ModalView& view) {
        view.Type("NumTazze1", "99");
        view.Type("ComSel1", "COM2");
        return false;
    });
    service.Impostazione1Click();

    MachineConfig untouched;
    // The only value that differs from a default config is the fixture's port.
    untouched.SerialPort = 1;
    EXPECT_EQ(config, untouched);
    // Only the second click showed the view.
    EXPECT_EQ(std::count(ui.Shown.begin(), ui.Shown.end(), "VIEW Installazione"), 1);
    EXPECT_TRUE(linkRestarts.empty());
    EXPECT_EQ(readerRestarts, 0);
    EXPECT_FALSE(state.Unit.ReinitRequested());
    // Nothing reaches the settings file.
    EXPECT_FALSE(std::filesystem::exists(folder / "ov7.ini"));
}

// The printer records the job; its measure lays the page out.
class RecordingPrinter : public ReportPrinter {
public:
    // A reference to the test's vector, so the records outlive the printer held by the unique_ptr.
    std::vector<std::string>& Jobs;
    explicit RecordingPrinter(std::vector<std::string>& jobs) : Jobs(jobs) {}
    PrintOutcome Print(std::string_view jobTitle, const ReportFont& font,
                       const ReportLayout& layout, const ReportProgressShown&,
                       PrintAttendance) override
    {
        const ReportDocument page = layout(FixedPitchMeasure());
        // Records the title, the font name and the page's second text, which is the port line
        // under the heading.
        Jobs.push_back(std::string(jobTitle) + " / " + font.Name + " / " +
                       report_tests::TextsOf(page).at(1));
        return {.Printed = true, .PdfFile = {}};
    }
};

TEST_F(ServiceInstallationTest, StampaPrintsWhatTheViewShowsAndLeavesItOpen)
{
    std::vector<std::string> jobs;
    printer = std::make_unique<RecordingPrinter>(jobs);
    ui.Answers.push_back(true);
    ui.ViewScripts.push_back([](ModalView& view) {
        view.Type("ComSel1", "COM5");
        auto& live = dynamic_cast<LiveView&>(view);
        // Neither button confirms, so both are pressed, each prints once, and the view ends
        // unconfirmed.
        return live.Press("Button2") == PressOutcome::Confirms ||
               live.Press("Stampa") == PressOutcome::Confirms;
    });
    service.Impostazione1Click();
    const std::string job =
        "Stampa Installazione da OV7 / Courier New / Porta Comunicazione con centralina = COM5";
    // Both jobs show the typed COM5, even though it is never saved.
    EXPECT_EQ(jobs, (std::vector<std::string>{job, job}));
    EXPECT_EQ(config.SerialPort, 1);
}

TEST_F(ServiceInstallationTest, TheHelpOpensTheGuideBesideTheProgramElseTheInstalledOne)
{
    // The program in <folder>/bin, as an installed one in /usr/bin.
    const std::filesystem::path beside = folder / "bin/help/index.html";
    // The installed guide sits under share/ortavel, beside the bin folder.
    const std::filesystem::path installed = folder / "share/ortavel/help/index.html";
    // Neither guide exists yet: the error names the one beside the program.
    service.Aiuto1Click();
    EXPECT_EQ(ui.Shown.back(), "ERROR Guida non trovata: " + beside.string());
    EXPECT_TRUE(helpOpened.empty());

    std::filesystem::create_directories(installed.parent_path());
    folder.Write("share/ortavel/help/index.html", "<html></html>");
    // Only the installed guide exists, so that one opens.
    service.Aiuto1Click();
    std::filesystem::create_directories(beside.parent_path());
    folder.Write("bin/help/index.html", "<html></html>");
    // Once both exist, the guide beside the program wins.
    service.Aiuto1Click();
    EXPECT_EQ(helpOpened, (std::vector<std::filesystem::path>{installed, beside}));

    // Without a viewer the page is named to the operator.
    ports.HelpShown = false;
    service.Aiuto1Click();
    EXPECT_EQ(ui.Shown.back(), "INFO Guida: " + beside.string());
}

TEST_F(ServiceInstallationTest, TheAboutViewShowsTheVersionTheBoardAndTheCustomersCopyright)
{
    config.Copyright = "Copyright Frutta Srl";
    config.AboutLines = {"Via Roma 1", "Cesena", ""};
    // Before the unit has said who it is.
    service.Informazioni1Click();
    // Before identification, the board line reads "non rilevata" and the type is empty.
    EXPECT_EQ(service.About().firmboard, "non rilevata");
    EXPECT_EQ(service.About().typeboard, "");
    // Firmware "V2.14" with type 3 gives the type line "OV7-1".
    state.Unit.RecordIdentification("V2.14", 3);
    service.Informazioni1Click();
    // The same About object is refilled by each later click, so this reference keeps seeing the
    // new values.
    const AboutModel& about = service.About();
    EXPECT_EQ(ui.Shown.back(), "VIEW Informazioni Programma");
    EXPECT_EQ(about.Version, "Versione : 1.2.3");
    EXPECT_EQ(about.Copyright, "Copyright \xA9 Ortavel");
    EXPECT_TRUE(about.ProgramIcon.empty());
    EXPECT_EQ(about.firmboard, "V2.14");
    EXPECT_EQ(about.typeboard, "OV7-1");
    // The colour line comes from the colour unit's answer.
    EXPECT_EQ(about.FirmColor, "non rilevata");
    EXPECT_EQ(about.copyright3, "Cesena");

    // A customer's logo brings the customer's copyright and picture, the JPEG before the bitmap.
    folder.Write("customer.jpg", "");
    // "customer.jpg" is not among the names looked for; only "cliente.bmp" is picked up as the
    // logo.
    folder.Write("cliente.bmp", "");
    service.Informazioni1Click();
    EXPECT_EQ(about.Copyright, "Copyright Frutta Srl");
    EXPECT_EQ(about.ProgramIcon, folder / "cliente.bmp");
    // The upper-case "CLIENTE.JPG" is found, and a JPEG wins over the bitmap.
    folder.Write("CLIENTE.JPG", "");
    service.Informazioni1Click();
    EXPECT_EQ(about.ProgramIcon, folder / "CLIENTE.JPG");
}

// The page as the view shows the settings: with the measure's lines 22 high (font 8 * 1.4).
TEST(InstallationPageTest, TheLinesFollowTheViewsTextsBetweenTheirRules)
{
    MachineConfig config;
    config.SerialPort = 2;
    config.MinimumWeight = 25;
    config.ChainSensor = true;
    config.TarePerCup = true;
    config.TareIncremental = true;
    config.TareStep = 4;
    config.TareDelay = 2;
    config.WeighStart[0] = 30;
    config.WeighEnd[0] = 70;
    config.LineK[0] = 1000;
    config.Distance[8] = 12;
    config.Distance[9] = 5;
    // The magnet row for exit 10 shows as L1 to L4 on its distance line.
    config.MagnetTable[9] = {1, 2, 3, 44};
    InstallationModel view;
    view.Fill(config);
    const ReportDocument page =
        InstallationPage(view, FixedPitchMeasure(), LocalDateTime{2024, 3, 7, 9, 5, 2});

    struct Line {
        int Y;
        std::string Text;
    };
    // The header sits 5 below the rule at 260, and each line is 22 below the one before. The
    // encoder section starts 5 below the rule at 490. Distance lines start at 610, so Distance[8]
    // is exit 9, eight lines down.
    for (const Line& line : {
             Line{265, " ---- Stampa INSTALLAZIONE ---------- data= 07/03/2024 09:05:02 "},
             Line{292, "Porta Comunicazione con centralina = COM2"},
             Line{314, "Porta Comunicazione ausiliaria     = non abilitata"},
             Line{336, "Numero Linee             =    2"},
             Line{358, "Numero Uscite            =    8"},
             Line{380, "Numero tazze impianto     =   10"},
             Line{402, "Peso Minimo = 25        Sensore Catena = si"},
             Line{424, "Tipo Tara = TARA INC.(4gr)             ritardo tara = 2"},
             Line{495, "Fase zero encoder        =  0       Rotazione Oraria"},
             Line{517, "LINEA 1     Encoder 30-70  Kappa = 1000"},
             Line{610 + 8 * 22, "Distanza Uscita 9  = 12  L1=0  L2=0  L3=0  L4=0"},
             Line{610 + 9 * 22, "Distanza Uscita 10 =  5  L1=1  L2=2  L3=3  L4=44"},
         }) {
        SCOPED_TRACE(line.Text);
        const DrawText drawn = report_tests::Drawn(page, line.Text);
        EXPECT_EQ(drawn.X, 100);
        EXPECT_EQ(drawn.Y, line.Y);
    }
    std::vector<int> rules;
    for (const DrawRule& rule : report_tests::All<DrawRule>(page)) {
        // This page's rules span 100 to 800, unlike the report pages' rules, which run from 101 to
        // 900.
        EXPECT_EQ(rule.X1, 100);
        EXPECT_EQ(rule.X2, 800);
        EXPECT_EQ(rule.PenWidth, 3);
        rules.push_back(rule.Y);
    }
    // Rules frame the header (260, 287) and come before the encoder section (490) and the
    // distances (605). The last one closes the 24 distance lines at 1138.
    EXPECT_EQ(rules, (std::vector<int>{260, 287, 490, 605, 610 + 24 * 22}));
    // One font change only, to 11: 8 * 1.4 = 11.2, truncated.
    EXPECT_EQ(report_tests::All<SetFontSize>(page), std::vector<SetFontSize>{{11}});
    // The page draws 39 texts in all.
    EXPECT_EQ(report_tests::All<DrawText>(page).size(), 39U);
}

}  // namespace
}  // namespace ortavel::testing
