#include "service/about.h"

#include <optional>
#include <system_error>

#include "base/text.h"
#include "config/machine_config.h"
#include "supervision/supervision_state.h"

namespace ortavel {

using namespace literals;

namespace {

// Until the colour unit has said who it is; the program around may know better.
constexpr std::string_view kNoColourUnit = "non rilevata";

// The file of that name in the folder, whatever the case of its letters: the installations
// were set up on a system that ignored it.
std::optional<std::filesystem::path> FileNamed(const std::filesystem::path& folder,
                                               std::string_view name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (EqualsIgnoreCase(entry.path().filename().string(), name)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

}  // namespace

PressOutcome AboutModel::Press(std::string_view button)
{
    return button == "OK" ? PressOutcome::Confirms : PressOutcome::NoSuchButton;
}

std::vector<ViewField> AboutModel::Fields() const
{
    return {{"Version", Version},
            {"ProductName", ProductName},
            {"Copyright", Copyright},
            {"Comments", Comments},
            {"ProgramIcon", ProgramIcon.string()},
            {"firmboard", firmboard},
            {"typeboard", typeboard},
            {"FirmColor", FirmColor},
            {"copyright2", copyright2},
            {"copyright3", copyright3},
            {"Copyright4", Copyright4}};
}

void AboutModel::Fill(const AboutSources& sources)
{
    Version = "Versione : " + sources.Version;
    ProductName = "Nome Prodotto : Ortavel";
    Copyright = "Copyright © Ortavel"_cp;
    Comments = "Programma Gestione Calibratrice";
    ProgramIcon.clear();
    // An installation that carries its customer's logo shows its own picture and copyright.
    if (FileNamed(sources.WorkingFolder, "Customer.jpg") ||
        FileNamed(sources.WorkingFolder, "customer.bmp")) {
        if (auto picture = FileNamed(sources.WorkingFolder, "cliente.jpg")) {
            ProgramIcon = *picture;
        } else if (auto bitmap = FileNamed(sources.WorkingFolder, "cliente.bmp")) {
            ProgramIcon = *bitmap;
        }
        if (sources.Config != nullptr) {
            Copyright = sources.Config->Copyright;
        }
    }
    FirmColor = kNoColourUnit;
    if (sources.State != nullptr) {
        // As the loop last read them: "non rilevata" until the unit gave its version, and the
        // board's name rather than its number.
        firmboard = sources.State->Unit.firmboard();
        typeboard = sources.State->Unit.typeboard();
    }
    if (sources.Config != nullptr) {
        copyright2 = sources.Config->AboutLines[0];
        copyright3 = sources.Config->AboutLines[1];
        Copyright4 = sources.Config->AboutLines[2];
    }
}

}  // namespace ortavel
