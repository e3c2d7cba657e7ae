// SettingsService: the one owner of the installation's settings ("ov7.ini") while the program
// runs. Whoever changes a setting does it here, so that the three things a change needs happen
// every time and in one order: the strings derived from the settings (the control unit's
// configuration string, the magnet strings) are built again, whoever shows or sends them is
// told, and the file is rewritten once, atomically.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "operator/event_sink.h"

namespace ortavel {

// Told after every load or change of the settings, once the derived strings are built again.
class SettingsListener {
public:
    virtual void SettingsChanged(const MachineConfig& config) = 0;

protected:
    ~SettingsListener() = default;
};

// Where a change of the settings came from, as its events say.
enum class SettingOrigin {
    Installation,       // "installazione"
    ProgramParameters,  // "parametri programma"
    Colour,             // "colore"
    MagnetRegulation,   // "regolazione magneti"
    Calibration,        // "calibrazione"
    Oscilloscope,       // "oscilloscopio": the encoder's zero
    RemoteTechnician,   // "tecnico remoto"
    LegacyImport,       // "importazione q83.cfg"
};

std::string_view SettingOriginText(SettingOrigin origin);

class SettingsService {
public:
    // Every key a change rewrites with another value becomes an event of the sink.
    SettingsService(std::filesystem::path file, EventSink& events);
    SettingsService(const SettingsService&) = delete;
    SettingsService& operator=(const SettingsService&) = delete;

    const MachineConfig& Config() const { return config_; }

    // Reads the file into the settings and the platform's settings, builds what is derived and
    // tells the listeners. Throws FileError, with both records as they were, when the file
    // cannot be read.
    void Load(PlatformSettings& platform);

    // A change of the settings: the edit runs on them, then what is derived is built again,
    // the listeners are told and the file is rewritten. The change holds in memory, and the
    // unit gets it, even when the file cannot be written: FileError is thrown then, with the
    // file untouched, for the caller to name to the operator.
    template <typename Edit>
    void Change(SettingOrigin origin, Edit&& edit)
    {
        std::forward<Edit>(edit)(config_);
        Commit(origin);
    }

    // The settings a view tunes live with the unit (the magnet table, a line's constant while
    // it is measured): the view edits them in place and its confirmation commits them.
    MachineConfig& Live() { return config_; }
    // Builds what is derived, tells the listeners and writes the file, as a change does.
    void Commit(SettingOrigin origin);

    // Settings that could not be read leave the unit's port off, so that the unit is never
    // configured from defaults; the file is not written, the operator's settings are still
    // there to mend.
    void ForgetSerialPort();

    void AddListener(SettingsListener& listener) { listeners_.push_back(&listener); }

private:
    void Derive();

    std::filesystem::path file_;
    EventSink& events_;
    MachineConfig config_;
    std::vector<SettingsListener*> listeners_;
};

}  // namespace ortavel
