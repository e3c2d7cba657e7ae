// "Test Magneti" (TTestMagneti): fires the magnet of one exit, as the cups pass (dynamic) or
// standing still (static), so that service staff can watch it work.
#pragma once

#include <string>

#include "diagnostics/view_fields.h"

namespace ortavel {

class cVX40;

class MagnetTestModel : public LiveView {
public:
    std::string UscitaDin = "01";
    std::string UscitaStat = "01";
    UpDown DynamicExit{1, 30, 1};
    UpDown StaticExit{1, 30, 1};
    // 0 none (or stopped), 1 dynamic, 2 static: the unit is told to stop before the other
    // mode starts.
    int MagnetMode = 0;
    // "Test in corso" from an "Inizio" until "Stop" or the view closes: the magnet's clicks
    // are not always heard over the line.
    std::string Stato;

    std::string Caption() const override { return "Test Magneti"; }
    // Typing a number into UscitaDin or UscitaStat moves its up-down.
    bool Type(std::string_view component, std::string_view text) override;
    // "InizioDinamico" and "InizioStatico", the "Inizio" of each group, and "Stop".
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void Open(cVX40* link);
    // The view closes: the unit stops whatever it fires.
    void Close();

private:
    void Fire(int mode, const UpDown& exit);

    cVX40* link_ = nullptr;
};

}  // namespace ortavel
