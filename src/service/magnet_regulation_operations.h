// "&Servizio" > "&Installazione" > "Regolazione &magneti": the magnet regulation view, opened
// after a warning, with the loop's polling kept off the line while it talks to the unit; what
// it changed reaches "ov7.ini" and the magnet strings only through its "Salva".
#pragma once

#include <memory>

#include "config/settings_service.h"
#include "link/unit_link_handle.h"
#include "operator/menu_operations.h"
#include "service/magnet_regulation.h"

namespace ortavel {

class EventLog;
class TestSession;
struct SupervisionState;

struct MagnetRegulationOperationsContext {
    Ui& ui;
    const UnitLinkHandle& link;
    SettingsService& settings;
    // The unit is read; the test session is shared with every part that holds the line.
    const SupervisionState& state;
    TestSession& tests;
    const EventLog& log;
    const std::unique_ptr<ReportPrinter>& printer;
    WallClock clock = LocalNow;
};

class MagnetRegulation {
public:
    explicit MagnetRegulation(MagnetRegulationOperationsContext context);

    void RegisterMenus(MenuOperations& menus);

    void REgolazionemagneti1Click();

private:
    Ui& ui_;
    const UnitLinkHandle& link_;
    SettingsService& settings_;
    const SupervisionState& state_;
    TestSession& tests_;
    const EventLog& log_;
    const std::unique_ptr<ReportPrinter>& printer_;
    WallClock clock_;
    MagnetRegulationModel view_;
};

}  // namespace ortavel
