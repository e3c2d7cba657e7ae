// The writes the crash harness interrupts. Each kind starts from a folder Setup fills and runs
// numbered steps, each one save of the program's own writers; the folder after step i is the
// same in every run, so a reference run tells what a killed run may have left.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/machine_config.h"

namespace ortavel::crash {

enum class WriteKind { NoteAppend, NoteRemoval, NoteRewrite, ProgramSave, SettingsSave };

constexpr WriteKind kWriteKinds[] = {WriteKind::NoteAppend, WriteKind::NoteRemoval,
                                     WriteKind::NoteRewrite, WriteKind::ProgramSave,
                                     WriteKind::SettingsSave};

std::string_view KindName(WriteKind kind);
std::optional<WriteKind> KindNamed(std::string_view name);

// The folder as the first step finds it.
void Setup(WriteKind kind, const std::filesystem::path& folder);

// Runs step number step; false, writing nothing, when the kind has no such step.
bool Step(WriteKind kind, const std::filesystem::path& folder, int step);

// What the program's own readers make of the folder: the notes as "bolle.dat" gives them back,
// every program of "programmi.lm3" as it loads, "ov7.ini" as the settings load. Throws what the
// readers throw.
struct ReadersView {
    std::string Text;          // notes and programs, field by field
    MachineConfig Settings{};  // as loaded; the defaults when the kind keeps no settings

    bool operator==(const ReadersView&) const = default;
};

ReadersView ReadFolder(WriteKind kind, const std::filesystem::path& folder);

}  // namespace ortavel::crash
