/*
 * Drives the magnet regulation view. On each line a slider position p stands for a delay of 2·p
 * and is written straight into the current exit's row of MagnetTable. When the unit was on at
 * opening and a link exists, the change is also sent at once as a live command. Type and Press
 * route components and buttons, ChooseExit reloads the sliders from the table, and MoveSlider
 * clamps a position and runs SliderMoved only on a real change, which computes the opening and
 * closing points. StartTest and StopTest keep TestMode and both button captions in step with the
 * unit's magnet test.
 */
#include "service/magnet_regulation.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/magnet_times.h"
#include "link/cvx40.h"

namespace ortavel {

namespace {

// TestMode values; kExitTest starts MagnetTest::Dynamic and kAllTest starts MagnetTest::All.
constexpr int kNoTest = 0;
constexpr int kExitTest = 1;
constexpr int kAllTest = 2;

// A typed delay of this or more leaves its slider alone.
constexpr int kTypedDelayLimit = 99;
// The sliders take a typed step in 7 bits.
constexpr int kTypedStepMask = 0x7F;

// Where "Mantieni distanze" holds a slider whose opening would pass 99: the last even delay
// that opens at 100 or less.
int HeldStep(int openingOffset)
{
    const int room = 100 - openingOffset;
    // (x % 2 + 2) % 2 keeps the remainder non-negative; with offset 7, room is 93, evenRoom is 92
    // and the step is 46, opening at 99, while offset 6 gives step 47, opening at 100.
    const int evenRoom = room - (room % 2 + 2) % 2;
    return evenRoom / 2;
}

std::string ExitText(int exit)
{
    return ZeroFilledNumber(exit, 2);
}

}  // namespace

std::string LiveMagnetCommand(int line, int exit, const MagnetPoints& points)
{
    const char lineDigit = static_cast<char>('0' + line);
    std::string command{lineDigit, lineDigit};
    // Exit 1 becomes code 32, and exit 5 code 36.
    command += static_cast<char>(31 + exit);
    command += MagnetTimeCharacter(points.Opening);
    command += MagnetTimeCharacter(points.Closing);
    return command;
}

bool MagnetRegulationModel::Type(std::string_view component, std::string_view text)
{
    if (component == "ComboBox1") {
        const auto exit = TryStrToInt(text);
        // An exit that is out of range or not a number is ignored but still counts as handled, and
        // ComboBox1 keeps its old text.
        if (exit && *exit >= 1 && *exit <= kRegulatedExits) {
            ChooseExit(*exit);
        }
        return true;
    }
    if (component == "CheckBox1") {
        // Text that does not read as a tick leaves the box as it was.
        CheckBox1 = TypedTick(text).value_or(CheckBox1);
        return true;
    }
    for (int line = 1; line <= kTestLines; ++line) {
        const std::string digit = std::to_string(line);
        if (component == "TrackBar" + digit) {
            if (const auto position = TryStrToInt(text)) {
                MoveSlider(line, *position);
            }
            return true;
        }
        if (component == "Edit" + digit) {
            TypeDelay(line, text);
            return true;
        }
    }
    // False tells the caller that the component does not belong to this view.
    return false;
}

PressOutcome MagnetRegulationModel::Press(std::string_view button)
{
    if (button == "Test uscita") {
        StartTest(kExitTest);
    } else if (button == "Scarica Tutto") {
        StartTest(kAllTest);
    } else if (button == "Stop Test") {
        // With no test of the view's own running, the stop is still sent to the link when there is
        // one.
        if (TestMode != kNoTest) {
            StopTest();
        } else if (context_.Link != nullptr) {
            context_.Link->StopMagnetTest();
        }
    } else if (button == "Salva") {
        // Only the one exit's test stops here; "Scarica Tutto" stops as the view closes.
        if (TestMode == kExitTest) {
            StopTest();
        }
        return PressOutcome::Confirms;
    } else if (button == "Stampa") {
        Print();
    } else {
        return PressOutcome::NoSuchButton;
    }
    return PressOutcome::Done;
}

std::vector<ViewField> MagnetRegulationModel::Fields() const
{
    std::vector<ViewField> fields{{"ComboBox1", ComboBox1}};
    for (std::size_t line = 0; line < TrackBar.size(); ++line) {
        fields.push_back(
            {"TrackBar" + std::to_string(line + 1), std::to_string(TrackBar[line].Position)});
    }
    AppendLineFields(fields, "Edit", Edit);
    fields.push_back({"CheckBox1", CheckBox1 ? "1" : "0"});
    fields.push_back({"Test uscita", Button3});
    fields.push_back({"Scarica Tutto", Button5});
    return fields;
}

void MagnetRegulationModel::Open(MagnetRegulationContext context)
{
    context_ = std::move(context);
    TestMode = kNoTest;
    Button3 = "Test uscita";
    Button5 = "Scarica Tutto";
    exit_ = 1;
    ComboBox1 = ExitText(exit_);
    // Open always loads row 0, which is exit 1; positions are set directly, not through
    // MoveSlider, so nothing is sent.
    const auto& steps = context_.Config->MagnetTable[0];
    for (std::size_t line = 0; line < TrackBar.size(); ++line) {
        // A stored step above kMaximumMagnetStep is capped to 49 on the slider; the table row
        // keeps its value until that slider moves.
        TrackBar[line].Position = std::min<int>(steps[line], kMaximumMagnetStep);
        Edit[line] = std::to_string(2 * TrackBar[line].Position);
    }
}

void MagnetRegulationModel::Close()
{
    if (TestMode != kNoTest) {
        StopTest();
    }
}

// The sliders write through to the table as they move, so the exit being left already holds
// its positions and the printout shows what the sliders show.
void MagnetRegulationModel::ChooseExit(int exit)
{
    ComboBox1 = ExitText(exit);
    // For the same exit only the text is normalised, so "1" shows as "01" and nothing is resent.
    if (exit == exit_) {
        return;
    }
    // The exit becomes current first: the live commands of its sliders carry its own number.
    exit_ = exit;
    // The row is copied before the loop, since each MoveSlider writes back into this same row
    // through SliderMoved.
    const auto steps = context_.Config->MagnetTable[static_cast<std::size_t>(exit - 1)];
    for (int line = 1; line <= kTestLines; ++line) {
        // Only sliders whose position differs move, update the table and send.
        MoveSlider(line, steps[static_cast<std::size_t>(line - 1)]);
    }
    // A running test is stopped and restarted on the new exit.
    if (TestMode != kNoTest && context_.Link != nullptr) {
        context_.Link->StopMagnetTest();
        context_.Link->StartMagnetTest(
            TestMode == kExitTest ? MagnetTest::Dynamic : MagnetTest::All, exit_);
    }
}

void MagnetRegulationModel::MoveSlider(int line, int position)
{
    UpDown& slider = TrackBar[static_cast<std::size_t>(line - 1)];
    // Clamped to the slider's range, 0 to 49 for every slider here.
    const int held = std::clamp(position, slider.Minimum, slider.Maximum);
    // An unchanged position does nothing, so no command is sent twice for it.
    if (held == slider.Position) {
        return;
    }
    slider.Position = held;
    SliderMoved(line);
}

// The snap-back is itself a move of the slider, so its own pass sends the held opening before
// this one sends it again.
void MagnetRegulationModel::SliderMoved(int line)
{
    const auto index = static_cast<std::size_t>(line - 1);
    const MachineConfig& config = *context_.Config;
    Edit[index] = std::to_string(2 * TrackBar[index].Position);
    // For example, position 20 with MagnetOpening 10 opens at 50.
    MagnetPoints points{.Opening = 2 * TrackBar[index].Position + config.MagnetOpening};
    // Position 49 with offset 10 gives 108: with CheckBox1 off it opens at 8, and with it on
    // HeldStep(10) moves the slider to 45, opening at 100.
    if (points.Opening >= 100) {
        if (CheckBox1) {
            MoveSlider(line, HeldStep(config.MagnetOpening));
            Edit[index] = std::to_string(2 * TrackBar[index].Position);
            points.Opening = 2 * TrackBar[index].Position + config.MagnetOpening;
        } else {
            points.Opening -= 100;
        }
    }
    // The closing point follows the opening by MagnetDuration, wrapped by WrapMagnetTime.
    points.Closing = static_cast<int>(WrapMagnetTime(points.Opening + config.MagnetDuration));
    // The table stores the slider step, not the doubled delay.
    context_.Config->MagnetTable[static_cast<std::size_t>(exit_ - 1)][index] =
        static_cast<std::uint8_t>(TrackBar[index].Position);
    // UnitOn was captured at Open and is not reread while the view is open.
    if (context_.UnitOn && context_.Link != nullptr) {
        context_.Link->SendCommandOnce('[', LiveMagnetCommand(line, exit_, points));
    }
}

void MagnetRegulationModel::TypeDelay(int line, std::string_view text)
{
    Edit[static_cast<std::size_t>(line - 1)] = std::string(text);
    const auto delay = TryStrToInt(text);
    // A typed 99 or more, or unreadable text, stays in the box but moves nothing. "37" gives step
    // 18 by integer division, and a negative delay masks to a high step that the clamp then holds
    // at 49.
    if (delay && *delay < kTypedDelayLimit) {
        MoveSlider(line, (*delay / 2) & kTypedStepMask);
    }
}

void MagnetRegulationModel::StartTest(int mode)
{
    // Switching modes sends a stop before the new start.
    if (TestMode != kNoTest) {
        StopTest();
    }
    if (context_.Link != nullptr) {
        context_.Link->StartMagnetTest(mode == kExitTest ? MagnetTest::Dynamic : MagnetTest::All,
                                       exit_);
    }
    // The mode and captions change even without a link, so the view shows the test as running.
    TestMode = mode;
    if (mode == kExitTest) {
        Button3 = "Test in corso";
    } else {
        Button5 = "Tutto in corso";
    }
}

void MagnetRegulationModel::StopTest()
{
    if (context_.Link != nullptr) {
        context_.Link->StopMagnetTest();
    }
    // Both captions are reset whichever test was running.
    TestMode = kNoTest;
    Button3 = "Test uscita";
    Button5 = "Scarica Tutto";
}

}  // namespace ortavel
