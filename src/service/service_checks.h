// The service checks that talk to the weighing control unit directly: the tare table of
// "&Servizio" > "&Assistenza Peso" and the calibre check of "&Lavorazione".
#pragma once

#include "link/unit_link_handle.h"
#include "operator/menu_operations.h"
#include "service/calibre_check.h"
#include "service/tare_table.h"

namespace ortavel {

class ProductionDisplay;
class ProgramStore;
struct MachineConfig;
class TestSession;
struct SupervisionState;

struct ServiceChecksContext {
    Ui& ui;
    const UnitLinkHandle& link;
    const MachineConfig& config;
    // The unit is read; the test session is shared with every part that holds the line.
    const SupervisionState& state;
    TestSession& tests;
    const ProgramStore& store;
    const ProductionDisplay& production;
};

class ServiceChecks {
public:
    explicit ServiceChecks(ServiceChecksContext context);

    void RegisterMenus(MenuOperations& menus);

    void tabellaTara1Click();
    void Controllo1Click();

    const TareTableModel& TareTable() const { return tareTable_; }

private:
    UsedExits WorkProgramExits() const;

    Ui& ui_;
    const UnitLinkHandle& link_;
    const MachineConfig& config_;
    const SupervisionState& state_;
    TestSession& tests_;
    const ProgramStore& store_;
    const ProductionDisplay& production_;

    // The grid keeps what it showed between openings.
    TareTableModel tareTable_;
    CalibreCheckModel calibreCheck_;
};

}  // namespace ortavel
