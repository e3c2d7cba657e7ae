#include "app/working_folder.h"

#include <cstdlib>
#include <system_error>

#include "config/platform_settings.h"

namespace ortavel {

namespace {

std::optional<std::filesystem::path> FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
    if (value == nullptr || *value != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> OwnWorkingFolder()
{
    if (const auto data = FromEnvironment("XDG_DATA_HOME")) {
        return *data / "ortavel";
    }
    if (const auto home = FromEnvironment("HOME")) {
        return *home / ".local" / "share" / "ortavel";
    }
    return std::nullopt;
}

void MakeOwnWorkingFolder(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
}

void MakeDefaultFolders(const std::filesystem::path& workingFolder)
{
    // A folder the settings name elsewhere is the installation's to provide; one that cannot be
    // made here is named at the end of a lot, as a missing one always is.
    const std::filesystem::path traceFolder = PlatformSettings().TraceFolder;
    if (traceFolder.is_relative()) {
        std::error_code ignored;
        std::filesystem::create_directories(workingFolder / traceFolder, ignored);
    }
}

}  // namespace ortavel
