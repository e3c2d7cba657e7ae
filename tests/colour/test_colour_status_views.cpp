// The colour status views as the operator uses them: what each shows of the unit's replies and
// the settings, what "Modifica" takes, sends and saves (and when it refuses), the encoder view
// refreshed while open, and the stored data view fed and logged while the unit streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "colour/colour_status_views.h"
#include "support/counting_settings_listener.h"
#include "support/fake_colour_link.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/recording_events.h"

namespace ortavel {
namespace {

using testing::FakeColourLink;
using testing::ScriptedUi;
using testing::TempFolder;
using Typed = std::vector<std::pair<std::string, std::string>>;

// Looks a field up by component name; a missing one adds a failure but returns empty text, so the
// test goes on and the comparison shows what was expected.
std::string FieldOf(const LiveView& view, std::string_view component)
{
    for (const ViewField& field : view.Fields()) {
        if (field.Component == component) {
            return field.Text;
        }
    }
    ADD_FAILURE() << "no field " << component;
    return {};
}

// Counts the shown lines that start with "ERROR "; tests compare it to see whether, and how often,
// a refusal was reported.
int ErrorsShown(const ScriptedUi& ui)
{
    return static_cast<int>(std::count_if(ui.Shown.begin(), ui.Shown.end(), [](const auto& line) {
        return line.starts_with("ERROR ");
    }));
}

// Members are built in declared order: the settings need the folder, config refers into the
// settings, and views, declared last, takes references to the UI, the settings and around, so
// moving views above any of them would hand it unbuilt objects.
class ColourStatusViewsTest : public ::testing::Test {
protected:
    // Types into the next view, then presses "Modifica".
    void Confirming(Typed typed)
    {
        // The queued script serves the next view shown: every typing must be accepted, and its
        // result is whether "Modifica" confirmed the view.
        ui.ViewScripts.emplace_back([typed = std::move(typed)](ModalView& view) {
            for (const auto& [component, text] : typed) {
                EXPECT_TRUE(view.Type(component, text)) << component;
            }
            return dynamic_cast<LiveView&>(view).Press("Modifica") == PressOutcome::Confirms;
        });
    }
    void WhileOpen(std::function<void(LiveView&)> step)
    {
        // Returning false closes the view without confirming, after the step has checked it or
        // driven it while open.
        ui.ViewScripts.emplace_back([step = std::move(step)](ModalView& view) {
            step(dynamic_cast<LiveView&>(view));
            return false;
        });
    }
    void Record(StoredDataRecord record)
    {
        // Fills the fake link with a fresh record and runs a service pass, so an open stored data
        // view takes it.
        fakeLink.Stored = record;
        fakeLink.StoredRecordFresh = true;
        views.Service();
    }

    ScriptedUi ui;
    TempFolder folder;
    testing::RecordingEvents events;
    SettingsService settings{folder / "ov7.ini", events};
    MachineConfig& config = settings.Live();
    testing::CountingSettingsListener saved{settings};
    FakeColourLink fakeLink;
    // Tests set this to nullptr to take the link away; Around::Link reads it on each call, so the
    // change holds from the next view action.
    ColourLink* link = &fakeLink;
    ColourUnitReplies replies;
    std::vector<ColourLevels> levelsHandedOn;

    // The unit as the views reach it, and the video views that take the levels.
    class Around : public ColourUnitAccess, public ColourLevelsListener {
    public:
        // Adapts the fixture to both interfaces the views are given: the unit, as link and last
        // replies, and the levels listener, which records each hand-on in levelsHandedOn.
        explicit Around(ColourStatusViewsTest& test) : test_(test) {}
        ColourLink* Link() override { return test_.link; }
        const ColourUnitReplies& Replies() const override { return test_.replies; }
        void SetLevels(const ColourLevels& levels) override
        {
            test_.levelsHandedOn.push_back(levels);
        }

    private:
        ColourStatusViewsTest& test_;
    };
    Around around{*this};
    ColourStatusViews views{{.ui = ui,
                             .settings = settings,
                             .unit = around,
                             .levelsChanged = around,
                             .workingFolder = folder.Path()}};
};

// ---- Encoder status ----------------------------------------------------------------------

TEST(EncoderStatusModel, ShowsTheUnitsWordsForItsStates)
{
    struct Case {
        std::uint8_t Configured;
        std::uint8_t Synchronisation;
        const char* ConfiguredText;
        const char* SyncText;
    };
    // In order: a synchronisation the unit does not name leaves the text shown before it.
    const Case cases[] = {{1, 0, "OK", "At"},
                          {0, 1, "NO", "Sy"},
                          {1, 200, "OK", "Sy"},
                          {2, 2, "NO", "OK"},
                          {1, 3, "OK", "OK"}};
    // One model serves every case, which is why the 200 case can see the "Sy" left by the case
    // before; Configured reads "OK" only for 1, as 0 and 2 both show "NO".
    EncoderStatusModel model;
    for (const Case& sample : cases) {
        model.ShowStatus(
            {.Configured = sample.Configured, .Synchronisation = sample.Synchronisation});
        EXPECT_EQ(model.sts_Configured, sample.ConfiguredText) << int(sample.Configured);
        EXPECT_EQ(model.Sts_sync, sample.SyncText) << int(sample.Synchronisation);
    }
}

TEST_F(ColourStatusViewsTest, EncoderViewShowsTheLastReplyAndTheSettings)
{
    // Synchronisation 2 shows "OK". Only the zero delay is set in the settings; the steps, cups
    // and delay fields show their defaults of 1000, 10 and 10.
    replies.Encoder = {.Configured = 1,
                       .Synchronisation = 2,
                       .AbsoluteStep = 5000,
                       .CupStep = 7,
                       .StepsPerCup = 40,
                       .CupNumber = 123};
    config.Colour.EncoderZeroDelay = 3;
    WhileOpen([](LiveView& view) {
        EXPECT_EQ(view.Caption(), "Stato Encoder Colore");
        const std::pair<const char*, const char*> expected[] = {
            {"sts_Configured", "OK"}, {"Sts_sync", "OK"},       {"sts_npassi", "40"},
            {"sts_passo", "7"},       {"sts_pass_ass", "5000"}, {"num_tazza", "123"},
            {"Rit_zero", "3"},        {"PassiEncoder", "1000"}, {"TazzeEncoder", "10"},
            {"Delay_celle", "10"}};
        for (const auto& [component, text] : expected) {
            EXPECT_EQ(FieldOf(view, component), text) << component;
        }
    });
    views.StatoEncoder1Click();
    // Opening and closing the view sends nothing to the unit.
    EXPECT_TRUE(fakeLink.Posted.empty());
}

TEST_F(ColourStatusViewsTest, ServiceRefreshesTheOpenEncoderViewFromTheLinkEvenWhenDown)
{
    // The link's copy is used whenever a link exists, even a down one; only with no link at all do
    // the fixture's replies show.
    WhileOpen([this](LiveView& view) {
        fakeLink.Connected = false;
        fakeLink.Encoder.CupStep = 9;
        fakeLink.Encoder.CupNumber = 77;
        views.Service();
        EXPECT_EQ(FieldOf(view, "sts_passo"), "9");
        EXPECT_EQ(FieldOf(view, "num_tazza"), "77");
        EXPECT_EQ(ui.ViewChanges, 1);
        // Without a link the view shows the main thread's copy.
        link = nullptr;
        replies.Encoder.CupNumber = 78;
        views.Service();
        EXPECT_EQ(FieldOf(view, "num_tazza"), "78");
    });
    views.StatoEncoder1Click();

    // Once closed, the view is not refreshed: 79 never appears, and the change count stays at the
    // two passes made while it was open.
    replies.Encoder.CupNumber = 79;
    views.Service();
    EXPECT_EQ(views.Encoder().num_tazza, "78");
    EXPECT_EQ(ui.ViewChanges, 2);
}

TEST_F(ColourStatusViewsTest, EncoderModificaTakesTheWholeIntegersSendsAndSaves)
{
    config.Colour.EncoderZeroDelay = 3;
    // "12a" is not a whole integer and "" is empty, so the zero delay keeps 3 and the weight delay
    // its default 10; " 12", with its leading space, is taken as 12.
    Confirming({{"Rit_zero", "12a"},
                {"PassiEncoder", "2000"},
                {"TazzeEncoder", " 12"},
                {"Delay_celle", ""}});
    views.StatoEncoder1Click();

    const EncoderSettings expected{
        .ZeroDelay = 3, .Steps = 2000, .CupsPerEncoder = 12, .WeightDelay = 10};
    EXPECT_EQ(fakeLink.Posted, std::vector<std::string>{"encoder"});
    EXPECT_EQ(fakeLink.LastEncoder, expected);
    EXPECT_EQ(EncoderSettingsOf(config.Colour), expected);
    EXPECT_EQ(saved.Changes, 1);
}

TEST_F(ColourStatusViewsTest, WithoutALinkModificaStillKeepsAndSavesTheSettings)
{
    // With no link nothing can be posted, yet the typed value is kept in the settings and saved
    // once.
    link = nullptr;
    Confirming({{"PassiEncoder", "1200"}});
    views.StatoEncoder1Click();
    EXPECT_EQ(config.Colour.EncoderSteps, 1200);
    EXPECT_EQ(saved.Changes, 1);
}

// ---- Video status ------------------------------------------------------------------------

TEST(VideoStatusModel, NamesTheFormatsOfEachChannel)
{
    struct Case {
        std::uint8_t Format;
        const char* Channel1;
        const char* Channel2;
    };
    // Formats 1 and 2 are named, an unknown one (7) shows its number, and 0 shows dashes.
    const Case cases[] = {
        {0, "------", "-----"}, {1, "RGB24", "RGB24"}, {2, "YC16bit", "YC16bit"}, {7, "7", "7"}};
    for (const Case& sample : cases) {
        VideoStatus status;
        status.Channels[0].Format = sample.Format;
        status.Channels[1].Format = sample.Format;
        VideoStatusModel model;
        model.Fill(status);
        EXPECT_EQ(FieldOf(model, "dev0_format"), sample.Channel1) << int(sample.Format);
        EXPECT_EQ(FieldOf(model, "dev1_format"), sample.Channel2) << int(sample.Format);
    }
}

TEST_F(ColourStatusViewsTest, VideoViewStartsFromTheReportedResolutionsAndSendsTheNewOnes)
{
    replies.Video.Configured = 3;
    replies.Video.Channels[0] = {
        .Active = 1, .ResolutionX = 640, .ResolutionY = 480, .Format = 1, .FrameRate = 25};
    replies.Video.Channels[1] = {.Active = 0, .ResolutionX = 320, .ResolutionY = 240};
    config.Colour.Videos[1].Format = 2;
    ui.ViewScripts.emplace_back([](ModalView& modal) {
        auto& view = dynamic_cast<LiveView&>(modal);
        const std::pair<const char*, const char*> expected[] = {
            {"sts_config", "OK"},  {"dev0_active", "OK"},    {"dev0_xr", "640"},
            {"dev0_yr", "480"},    {"dev0_format", "RGB24"}, {"dev0_rate", "25"},
            {"dev0_nw_xr", "640"}, {"dev0_nw_yr", "480"},    {"dev1_active", "NO"},
            {"dev1_nw_xr", "320"}, {"dev1_nw_yr", "240"}};
        for (const auto& [component, text] : expected) {
            EXPECT_EQ(FieldOf(view, component), text) << component;
        }
        view.Type("dev1_nw_yr", "250");
        view.Type("dev1_nw_xr", "0x");
        return view.Press("Modifica") == PressOutcome::Confirms;
    });
    views.StatoVideo1Click();

    EXPECT_EQ(fakeLink.Posted, std::vector<std::string>{"video"});
    EXPECT_EQ(fakeLink.LastVideo.Channels[0], (ColourSettings::Video{640, 480, 1}));
    // Channel 0, untouched, sends the reported 640 by 480. Channel 1's width "0x" is not taken, so
    // it falls back to the 380 held in the settings, not the 320 shown; its height 250 is taken,
    // and each format comes from the settings, 2 for channel 1.
    EXPECT_EQ(fakeLink.LastVideo.Channels[1], (ColourSettings::Video{380, 250, 2}));
    EXPECT_EQ(VideoSettingsOf(config.Colour), fakeLink.LastVideo);
    EXPECT_EQ(saved.Changes, 1);
}

// ---- General colour status ---------------------------------------------------------------

TEST_F(ColourStatusViewsTest, GeneralViewShowsTheSettingsTwiceAndTheUnitsProgram)
{
    // Each setting shows twice, as the current value and in its "_nw_" field for editing; field
    // names count from 1, so Channels[2] fills L3 and Windows[1] fills L2.
    replies.Colour = {.Configured = 1, .Program = 42};
    config.Colour.OperatingMode = 2;
    config.Colour.Channels[2] = {
        .MinimumLevel = 30, .MaximumSaturation = 31, .RotationFactor = 320};
    config.Colour.Windows[1] = {.XCentre = 250, .XWidth = 120, .YHeight = 80, .YOffset = 5};
    config.Colour.RotationType = 1;
    config.Colour.MovementDirection = 7;  // no entry of its list
    // Mode 2 names "Surface Env.", rotation type 1 names "Doppia immagine", and the unlisted
    // direction 7 leaves mov_dir empty.
    WhileOpen([](LiveView& view) {
        const std::pair<const char*, const char*> expected[] = {
            {"configured", "OK"}, {"num_prog", "42"},  {"Modo_Analisi", "Surface Env."},
            {"min_L3", "30"},     {"min_nw_L3", "30"}, {"Sat_L3", "31"},
            {"Sat_nw_L3", "31"},  {"krot3", "320"},    {"krot_nw_l3", "320"},
            {"L2_ac", "250"},     {"L2_nw_ac", "250"}, {"L2_la", "120"},
            {"L2_nw_la", "120"},  {"L2_At", "80"},     {"L2_nw_at", "80"},
            {"L2_ot", "5"},       {"L2_nw_ot", "5"},   {"rot_type", "Doppia immagine"},
            {"mov_dir", ""}};
        for (const auto& [component, text] : expected) {
            EXPECT_EQ(FieldOf(view, component), text) << component;
        }
        // What is only shown takes no typing.
        EXPECT_FALSE(view.Type("min_L3", "1"));
    });
    views.StatoColore1Click();
}

TEST_F(ColourStatusViewsTest, GeneralModificaSendsWindowsThenLevelsAndHandsTheLevelsOn)
{
    // "12a" leaves the minimum at its default 10, "$10" comes out as 16, and the listed names map
    // to rotation type 2 and direction 1.
    Confirming({{"min_nw_L1", "12a"},
                {"Sat_nw_L2", "200"},
                {"krot_nw_l3", "300"},
                {"L4_nw_ac", "150"},
                {"L1_nw_ot", "$10"},
                {"rot_type", "Sviluppo superfice"},
                {"mov_dir", "Orizzontale"}});
    views.StatoColore1Click();

    // Windows are posted before levels, and the levels reach the video views once, equal to what
    // was posted.
    EXPECT_EQ(fakeLink.Posted, (std::vector<std::string>{"windows", "levels"}));
    const ColourSettings& colour = config.Colour;
    EXPECT_EQ(colour.Channels[0].MinimumLevel, 10);
    EXPECT_EQ(colour.Channels[1].MaximumSaturation, 200);
    EXPECT_EQ(colour.Channels[2].RotationFactor, 300);
    EXPECT_EQ(colour.Windows[3].XCentre, 150);
    EXPECT_EQ(colour.Windows[0].YOffset, 16);
    EXPECT_EQ(colour.RotationType, 2);
    EXPECT_EQ(colour.MovementDirection, 1);
    EXPECT_EQ(fakeLink.LastWindows, ColourWindowsOf(colour));
    EXPECT_EQ(fakeLink.LastLevels, ColourLevelsOf(colour));
    EXPECT_EQ(levelsHandedOn, std::vector<ColourLevels>{ColourLevelsOf(colour)});
    EXPECT_EQ(saved.Changes, 1);
}

TEST_F(ColourStatusViewsTest, AValueBeyondItsFieldStopsTheConfirmation)
{
    // The minimum and saturation take one byte (0 to 255) and the rotation factor and window
    // offset two (0 to 65535), so each value here lies just outside its range.
    const std::pair<const char*, const char*> refused[] = {
        {"min_nw_L2", "256"}, {"Sat_nw_L4", "-1"}, {"krot_nw_l1", "65536"}, {"L3_nw_ot", "70000"}};
    // The fixture lasts across iterations, so the empty posts, hand-ons and save count show that
    // no iteration got through; only the shown lines are cleared each time.
    for (const auto& [component, text] : refused) {
        SCOPED_TRACE(component);
        const ColourSettings before = config.Colour;
        ui.Shown.clear();
        // A value that fits, typed with the refused one, is not taken either.
        Confirming({{"min_nw_L1", "50"}, {component, text}});
        views.StatoColore1Click();

        EXPECT_TRUE(fakeLink.Posted.empty());
        EXPECT_TRUE(levelsHandedOn.empty());
        EXPECT_EQ(saved.Changes, 0);
        EXPECT_EQ(config.Colour, before);
        ASSERT_EQ(ErrorsShown(ui), 1);
        const std::string error = *std::find_if(ui.Shown.begin(), ui.Shown.end(), [](auto& line) {
            return line.starts_with("ERROR ");
        });
        EXPECT_NE(error.find(component), std::string::npos) << error;
        // The view comes back with what was typed, for the operator to correct.
        EXPECT_EQ(std::count(ui.Shown.begin(), ui.Shown.end(), "VIEW Stato Colore Generale"), 2);
        EXPECT_EQ(FieldOf(views.General(), component), text);
    }
}

TEST_F(ColourStatusViewsTest, ACorrectionAfterARefusalIsSent)
{
    // The first showing confirms without pressing "Modifica", carrying 65536, one past the 16-bit
    // range; it is refused with an error, and the next script, with 65535, is sent.
    ui.ViewScripts.emplace_back([](ModalView& view) {
        view.Type("Rit_zero", "65536");
        return true;
    });
    Confirming({{"Rit_zero", "65535"}});
    views.StatoEncoder1Click();
    EXPECT_EQ(ErrorsShown(ui), 1);
    EXPECT_EQ(fakeLink.Posted, std::vector<std::string>{"encoder"});
    EXPECT_EQ(fakeLink.LastEncoder.ZeroDelay, 65535);
    EXPECT_EQ(saved.Changes, 1);
}

// ---- Stored data -------------------------------------------------------------------------

StoredDataRecord RecordWithPixels(std::array<std::uint16_t, kColourLines> pixels,
                                  std::uint16_t base)
{
    StoredDataRecord record;
    for (std::size_t line = 0; line < record.Lines.size(); ++line) {
        const auto value = static_cast<std::uint16_t>(base + line);
        record.Lines[line] = {.PixelCount = pixels[line],
                              .ColourIndex = value,
                              .SurfaceCoverage = value,
                              .SurfaceIndex = value,
                              .Diameter = value,
                              .Class = static_cast<std::uint8_t>(value)};
    }
    return record;
}

TEST_F(ColourStatusViewsTest, TheStreamRunsWhileTheStoredDataViewIsOpen)
{
    // While open, only "stored" has been posted; closing adds "reset".
    WhileOpen(
        [this](LiveView&) { EXPECT_EQ(fakeLink.Posted, std::vector<std::string>{"stored"}); });
    views.DatiMemoriz1Click();
    EXPECT_EQ(fakeLink.Posted, (std::vector<std::string>{"stored", "reset"}));

    // Closed, the view takes no record.
    fakeLink.StoredRecordFresh = true;
    views.Service();
    EXPECT_TRUE(fakeLink.StoredRecordFresh);
}

TEST_F(ColourStatusViewsTest, EachRecordShowsTheLinesThatMeasuredAndGoesToTheLogFile)
{
    // A plain file name is answered, and the log lands in the working folder.
    ui.FileAnswers.emplace_back("dati.txt");
    WhileOpen([this](LiveView& view) {
        EXPECT_EQ(view.Press("SalvaFile"), PressOutcome::Done);
        Record(RecordWithPixels({10, 20, 30, 40}, 1));
        Record(RecordWithPixels({120, 0, 0, 5}, 100));
        // Nothing new since: nothing more is written.
        views.Service();

        const std::pair<const char*, const char*> expected[] = {
            {"n_pixel1", "120"},        {"Index_color1", "100"}, {"Classe1", "100"},
            {"N_pixel2", "20"},         {"Index_Surf2", "2"},    {"Cover_Surf3", "3"},
            {"Diameter3", "3"},         {"N_pixel4", "5"},       {"Diameter4", "103"},
            {"commento", "Palla verde"}};
        for (const auto& [component, text] : expected) {
            EXPECT_EQ(FieldOf(view, component), text) << component;
        }
    });
    views.DatiMemoriz1Click();

    EXPECT_EQ(folder.Read("dati.txt"), "Palla verde\r\n" +
                                           StoredDataLines(RecordWithPixels({10, 20, 30, 40}, 1)) +
                                           "1->v=120 ic=100 is=100 cs=100 d=100 c=100\r\n"
                                           "4->v=5 ic=103 is=103 cs=103 d=103 c=103\r\n");
    EXPECT_EQ(ui.ViewChanges, 2);
}

TEST_F(ColourStatusViewsTest, OnlyTheLastCommentGoesBeforeTheNextRecord)
{
    // An absolute path works as well as a plain name, and "Salva su File" chooses the file just as
    // "SalvaFile" does.
    ui.FileAnswers.emplace_back((folder / "dati.txt").string());
    WhileOpen([this](LiveView& view) {
        view.Press("Salva su File");
        view.Type("commento", "Pesca");
        view.Type("commento", "Kiwi");
        Record(RecordWithPixels({1, 0, 0, 0}, 1));
    });
    views.DatiMemoriz1Click();
    // The comment is written when a record comes, so "Pesca", replaced before any record, never
    // reaches the file.
    EXPECT_EQ(folder.Read("dati.txt"), "Palla verde\r\nKiwi\r\n1->v=1 ic=1 is=1 cs=1 d=1 c=1\r\n");
}

TEST_F(ColourStatusViewsTest, NoFileChosenMeansNothingIsLogged)
{
    // No file answer is queued, so none is chosen; the record that follows is not logged, and no
    // error is shown either.
    WhileOpen([this](LiveView& view) {
        view.Press("SalvaFile");
        Record(RecordWithPixels({1, 0, 0, 0}, 1));
    });
    views.DatiMemoriz1Click();
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_EQ(ErrorsShown(ui), 0);
}

TEST_F(ColourStatusViewsTest, AFailedWriteIsReportedOnceAndLoggingStops)
{
    ui.FileAnswers.emplace_back("dati.txt");
    WhileOpen([this](LiveView& view) {
        view.Press("SalvaFile");
        // Replacing the file by a folder of the same name makes every write fail; two records
        // still give only one error.
        std::filesystem::remove(folder / "dati.txt");
        std::filesystem::create_directory(folder / "dati.txt");
        Record(RecordWithPixels({1, 0, 0, 0}, 1));
        Record(RecordWithPixels({2, 0, 0, 0}, 1));
        // The view goes on showing the records.
        EXPECT_EQ(FieldOf(view, "n_pixel1"), "2");
    });
    views.DatiMemoriz1Click();
    EXPECT_EQ(ErrorsShown(ui), 1);
}

}  // namespace
}  // namespace ortavel
