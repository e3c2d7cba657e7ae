// Counts the changes of the settings their service announced: each one was derived, told and
// written once.
#pragma once

#include "config/settings_service.h"

namespace ortavel::testing {

class CountingSettingsListener : public SettingsListener {
public:
    explicit CountingSettingsListener(SettingsService& settings) { settings.AddListener(*this); }
    CountingSettingsListener(const CountingSettingsListener&) = delete;
    CountingSettingsListener& operator=(const CountingSettingsListener&) = delete;

    void SettingsChanged(const MachineConfig&) override { ++Changes; }

    int Changes = 0;
};

}  // namespace ortavel::testing
