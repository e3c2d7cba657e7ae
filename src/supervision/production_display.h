// The production display: the accounting frame (TFrame1) with the weight graded per calibre of
// the accounting program, and the work frame (TFrame2) with the pieces sent to each exit by the
// work program. Both frames are plain models whose fields carry the views' component names;
// ProductionDisplay fills them from the supervision state, the program editor and the totals,
// and handles what the operator does on them (tabs, the frame switch, the feed-speed bar).
#pragma once

#include <array>
#include <string>

#include "base/text.h"
#include "operator/ui_port.h"
#include "programs/program_menus.h"
#include "supervision/production_view.h"

namespace ortavel {

class NewProgramModel;
class ProgramStore;
struct MachineConfig;
struct MainWindowModel;
struct SupervisionState;

constexpr int kDisplayedClasses = 4;  // the base class and colour classes 1..3
constexpr int kDisplayedCalibres = 12;
constexpr int kDisplayedExits = 30;
constexpr int kSpeedBarMaximum = 255;

// The totals read back from the control unit, in the unit's own numbers (grams in units of
// the weight multiplier when there is one). Indices are 0-based: [class 1..4 - 1][calibre or
// exit - 1].
struct ProductionTotals {
    std::array<std::array<int, kDisplayedCalibres>, kDisplayedClasses> CalibreWeights{};
    std::array<std::array<int, kDisplayedExits>, kDisplayedClasses> ExitPieces{};
    int TotalWeight = 0;     // grams: every calibre weight of the last refresh
    int TotalPieces = 0;     // every exit's pieces of the last refresh
    int OverallWeight = 0;   // TotalWeight plus the two waste totals
    int BenchWaste = 0;      // "Scarto Banchi"
    int SelectionWaste = 0;  // "Scarto Selezione"
};

// TabControl1: one tab per class, named after the program's classes.
struct ClassTabs {
    std::array<std::string, kDisplayedClasses> Names;
    bool Visible = false;
    int Selected = 0;  // tab 0 is the base class
};

// What both frames show besides their own table: the frame headings, the class tabs and the
// machine indicators of the supervision loop.
struct FrameIndicators {
    std::string pcont = Utf8ToCp1252("Contabilità");  // the accounting frame's heading
    std::string plav = "Lavorazione";                 // the work frame's heading
    ClassTabs TabControl1;
    std::string BollaNum;         // the delivery-note number
    std::string numtazza;         // the cup number
    bool Label53Visible = false;  // "Blocco Alimentazione", the feed-block warning
    std::string Costo;
    std::string Production;
    bool ProductionVisible = true;
    std::string LavorPrec;
    int ScrollBar2 = 0;  // the feed-speed bar, 0..kSpeedBarMaximum
    std::string SpeedAlim;
    bool SpeedControlsVisible = false;  // ScrollBar2 and SpeedAlim
};

// TFrame1. Arrays hold the numbered components from 1: NomeCal[0] is NomeCal1.
struct AccountingFrameModel : FrameIndicators {
    std::string Label2 = "Peso";  // the weight range column's heading
    std::string Label3;           // the weight column's heading, "Gr / Calibro" or "Kg / Calibro"
    std::array<std::string, kDisplayedCalibres> NomeCal;
    std::array<std::string, kDisplayedCalibres> PesoCal;
    std::array<std::string, kDisplayedCalibres> TotC;
    std::array<std::string, kDisplayedCalibres> TotP;
    std::string Lavorato;
    std::string LavoratoP;
    std::string Pesato;  // "Scarto Banchi"
    std::string PesatoP;
    std::string NonPesato;  // "Scarto Selezione"
    std::string NonPesatoP;
    std::string Totale;
};

// TFrame2.
struct WorkFrameModel : FrameIndicators {
    std::array<std::string, kDisplayedCalibres> NomeCal;
    std::array<std::string, kDisplayedCalibres> PesoCal;
    std::array<std::string, kDisplayedCalibres> Uscite;
    std::array<std::string, kDisplayedExits> TotN;
    std::array<std::string, kDisplayedExits> TotP;
    std::string Totale;
};

// The widest text each field of the frames can hold, by the rules that write it, so that the
// frames size every field once and nothing moves as figures arrive.
struct WidestFieldTexts {
    std::string CalibreName;  // NomeCal
    std::string Range;        // PesoCal
    std::string Exits;        // Uscite
    std::string Weight;       // TotC and the accounting totals, in either unit
    std::string Share;        // every percentage
    std::string Pieces;       // TotN
    std::string TotalPieces;  // the work frame's Totale
    std::string Speed;        // SpeedAlim
};

class ProductionDisplay : public ProductionView, public MachineGauges, public ProgramDisplay {
public:
    ProductionDisplay(Ui& ui, const MachineConfig& config, SupervisionState& state,
                      MainWindowModel& mainWindow, NewProgramModel& editor,
                      const ProgramStore& store, ProductionTotals& totals);

    const AccountingFrameModel& Accounting() const { return accounting_; }
    const WorkFrameModel& Work() const { return work_; }
    WidestFieldTexts WidestTexts() const;

    // Start-up: every production field empty, the weight heading for the totals' unit, the
    // hourly production, the class tabs and the speed controls shown as the settings say.
    void ClearProduction();
    // The totals' unit changed: the weight heading and the totals are written anew.
    void ShowWeightUnit();
    void WeightUnitChanged() override { ShowWeightUnit(); }
    // The program editor moved the running program's feed position.
    void FeedPositionChanged(int feedPosition) override { MoveSpeedBar(feedPosition); }

    // Status panel 0: the program's number and the start of its name.
    void ShowProgramName(int program) override;
    void ShowWorkProgram() override;
    void ShowAccountingProgram() override;
    void ShowProduction() override;

    // The operator's actions on the frames.
    void ShowWorkFrame();        // plav on the accounting frame
    void ShowAccountingFrame();  // pcont on the work frame
    int VisibleFrame() const override;
    // As the frame's label does it, so that panel 0 names the program of the view shown.
    void SwitchToFrame(int frame) override;
    void SelectAccountingTab(int tab);
    void SelectWorkTab(int tab);
    // The operator moved the speed bar of either frame.
    void SpeedBarMoved(int position);
    // The program puts the accounting frame's bar at a position; the bar's change handling
    // runs only when that moves it.
    void MoveSpeedBar(int position) override;

    // The accounting frame's range heading becomes "Contabile" once a lot has been closed.
    void ShowAccountingHeading(const std::string& text);

    // The indicators other parts write on both frames.
    void ShowNoteNumber(std::string_view text) override;
    void ShowCupNumber(std::string_view text) override;
    void ShowFeedBlockWarning(bool visible) override;
    void ShowCost(const std::string& text);
    void ShowHourlyProduction(const std::string& text);

private:
    template <typename Change>
    void ForBothFrames(Change change);
    int ShownClass(const ClassTabs& tabs) const;
    // Loads the program into the editor and fills the names, ranges and tabs common to both
    // frames; false when the program is none.
    template <typename Frame>
    bool FillFromProgram(Frame& frame, int program);
    std::string WeightRange(int classIndex, int calibre) const;
    std::string CalibreExits(int classIndex, int calibre) const;
    void ShowAccountingTotals();
    void ShowWorkTotals();
    std::string WeightText(long long units) const;
    std::string ShareText(long long units, long long whole) const;
    void ApplySpeedBar(int position);
    void Changed();

    Ui& ui_;
    const MachineConfig& config_;
    SupervisionState& state_;
    MainWindowModel& mainWindow_;
    NewProgramModel& editor_;
    const ProgramStore& store_;
    ProductionTotals& totals_;
    AccountingFrameModel accounting_;
    WorkFrameModel work_;
};

}  // namespace ortavel
