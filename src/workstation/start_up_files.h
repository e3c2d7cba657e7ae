// The files of the working folder that only start-up and the exit read or write: the settings,
// what an interrupted save left behind, the predecessor's settings "q83.cfg" offered for
// import, the customer's logo, and "ov7.tmp" with the work program of the last exit.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "config/platform_settings.h"
#include "config/settings_service.h"
#include "operator/ui_port.h"
#include "supervision/lot_record.h"
#include "supervision/main_window_model.h"

namespace ortavel {

// "ov7.ini" into the settings; what to tell the operator when it cannot be read, or when some
// of its keys were not (start-up goes on with their defaults, so that the operator can mend
// them). Without its settings the unit is not contacted: it would be configured from defaults.
std::optional<std::string> LoadSettings(SettingsService& settings, PlatformSettings& platform);

// What saves cut short by a crash or a kill left beside the files they replace, in the working
// folder, the trace folder and the floppy's.
void RemoveInterruptedWritesEverywhere(const std::filesystem::path& folder,
                                       const PlatformSettings& platform);

// Asks whether to import "q83.cfg" when the folder has one, then whether to delete it.
void OfferLegacyImport(Ui& ui, SettingsService& settings, const std::filesystem::path& folder);

// "customer.jpg", else "customer.bmp", into the main window's logo; the error to tell the
// operator when the JPEG cannot be read.
std::optional<std::string> LoadCustomerLogo(const std::filesystem::path& folder,
                                            MainWindowModel& mainWindow);

// "ov7.tmp": the work program the unit held at the last exit, remembered for the lot.
void ReadPreviousWorkProgram(const std::filesystem::path& folder, LotRecord& lot);
void WritePreviousWorkProgram(const std::filesystem::path& folder, int workProgram);

}  // namespace ortavel
