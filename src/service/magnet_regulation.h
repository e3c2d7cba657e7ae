// "Regolazione attivazioni magneti" (TREgolazioneMagn): the delay of each exit's magnet on each
// line, one slider per line, every change sent to the unit at once so that its effect can be
// watched on the running machine; the magnets of the chosen exit can be fired, and the table
// printed.
#pragma once

#include <array>
#include <string>

#include "config/machine_config.h"
#include "diagnostics/view_fields.h"
#include "platform/local_time.h"
#include "reports/report_page.h"

namespace ortavel {

class cVX40;
class ReportPrinter;

constexpr int kRegulatedExits = 24;
// A slider step is 2 units of delay.
constexpr int kMaximumMagnetStep = 49;

// What the view works on while it is open.
struct MagnetRegulationContext {
    MachineConfig* Config = nullptr;  // the table, the opening point, the duration, the font
    cVX40* Link = nullptr;
    bool UnitOn = false;  // at opening: with the unit off nothing is sent live
    ReportPrinter* Printer = nullptr;
    WallClock Clock = LocalNow;
};

// The opening and closing points of a magnet, each 0..99 (past 99 they wrap once), except an
// opening held at 100 when the distances are kept.
struct MagnetPoints {
    int Opening = 0;
    int Closing = 0;
};

// The live setting of one magnet: "11".."44" for the line, then the exit, the opening and the
// closing point each as the character of code 31 + exit or 32 + point.
std::string LiveMagnetCommand(int line, int exit, const MagnetPoints& points);

// The printed table: the title with the date and time, then one line per exit with its four
// delays.
ReportDocument MagnetTablePage(const MachineConfig& config, const LocalDateTime& when,
                               const TextMeasure& measure);

class MagnetRegulationModel : public LiveView {
public:
    std::string ComboBox1 = "01";
    std::array<UpDown, kTestLines> TrackBar{
        UpDown{0, kMaximumMagnetStep, 0}, UpDown{0, kMaximumMagnetStep, 0},
        UpDown{0, kMaximumMagnetStep, 0}, UpDown{0, kMaximumMagnetStep, 0}};
    LineFields Edit;         // 2·p of each slider, or what the operator is typing
    bool CheckBox1 = false;  // "Mantieni distanze": an opening past 99 is held at 100
    std::string Button3 = "Test uscita";
    std::string Button5 = "Scarica Tutto";
    // 0 none, 1 the current exit's magnets fire, 2 all of them.
    int TestMode = 0;

    std::string Caption() const override { return "Regolazione attivazioni magneti"; }
    // "ComboBox1" chooses the exit, "TrackBar1".."TrackBar4" move a slider, "Edit1".."Edit4"
    // take a typed delay as Enter does, "CheckBox1" ticks.
    bool Type(std::string_view component, std::string_view text) override;
    // "Test uscita", "Stop Test", "Scarica Tutto", "Salva" (confirms), "Stampa".
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    // Exit 1 shown, its sliders set without sending anything: the unit has those values.
    void Open(MagnetRegulationContext context);
    // However the view closes: the magnets stop and the table keeps the sliders.
    void Close();

    int CurrentExit() const { return exit_; }

private:
    void ChooseExit(int exit);
    // Moves the slider as the program does: the rules run only when it really moves.
    void MoveSlider(int line, int position);
    void SliderMoved(int line);
    void TypeDelay(int line, std::string_view text);
    void StartTest(int mode);
    void StopTest();
    void Print();

    MagnetRegulationContext context_;
    int exit_ = 1;
};

}  // namespace ortavel
