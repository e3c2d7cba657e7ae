// "Informazioni Programma": the program's version, its maker's or the installation's
// copyright, the control unit's firmware and board as last read, and the installation's own
// lines. It closes with "OK".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "operator/ui_port.h"

namespace ortavel {

struct MachineConfig;
struct SupervisionState;

struct AboutSources {
    std::string Version;  // the program's own
    std::filesystem::path WorkingFolder;
    const MachineConfig* Config = nullptr;
    const SupervisionState* State = nullptr;
};

class AboutModel : public LiveView {
public:
    std::string Version;
    std::string Copyright;
    std::string Comments;
    std::string ProductName;
    std::filesystem::path ProgramIcon;  // the installation's picture; empty for the program's
    std::string firmboard;
    std::string typeboard;
    std::string FirmColor;
    std::string copyright2;
    std::string copyright3;
    std::string Copyright4;

    std::string Caption() const override { return "Informazioni Programma"; }
    bool Type(std::string_view, std::string_view) override { return false; }
    // "OK" closes the view.
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void Fill(const AboutSources& sources);
};

}  // namespace ortavel
