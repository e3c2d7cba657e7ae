// "Controllo Calibri" (TContrCal): the control unit sends a number of pieces of one calibre to
// one exit, so that the operator can check the fruit collected there.
#pragma once

#include <array>
#include <string>

#include "archive/grading_program.h"
#include "diagnostics/view_fields.h"

namespace ortavel {

class cVX40;
class Ui;

// The exits whose use the view marks; those above show as not used.
constexpr int kMarkedExits = 16;
constexpr int kLargestCalibreCheck = 3000;

// Exit 1..kMarkedExits is used when one of the twelve calibres of the base class sends fruit
// there; index 0 is exit 1.
using UsedExits = std::array<bool, kMarkedExits>;
UsedExits ExitsUsedBy(const GradingProgram& program);

struct CalibreCheckSetup {
    cVX40* Link = nullptr;
    Ui* Operator = nullptr;
    int ExitCount = 1;
    UsedExits Used{};
    // The weight range of calibres 1..12 as the work frame shows it.
    std::array<std::string, kCalibreCount> Weights;
};

class CalibreCheckModel : public LiveView {
public:
    std::string Num_Cal;
    std::string Num_Usc;
    std::string Num_Pezzi;
    std::string Peso;
    UpDown Calibre{1, kCalibreCount, 1};
    UpDown Exit{1, 1, 1};
    UpDown Pieces{1, kLargestCalibreCheck, 10};

    std::string Caption() const override { return "Controllo Calibri"; }
    // Typing into Num_Cal, Num_Usc or Num_Pezzi moves its up-down.
    bool Type(std::string_view component, std::string_view text) override;
    // "Inizia" sends the check to the unit.
    PressOutcome Press(std::string_view button) override;
    // The fields, then "UscitaUsata": "1" when the exit shown is used (drawn red), else "0".
    std::vector<ViewField> Fields() const override;

    // Calibre 1, exit 1, 10 pieces.
    void Open(CalibreCheckSetup setup);
    bool ExitUsed() const;

private:
    void ShowCalibre();

    CalibreCheckSetup setup_;
};

}  // namespace ortavel
