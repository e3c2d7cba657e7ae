/*
 * Lists, by field name, the links a WorkstationSetup leaves null, always in the same order: the
 * desktop first, then the readiness watcher.
 */
#include "workstation/workstation_setup.h"

namespace ortavel {

std::vector<std::string> UnsetLinks(const WorkstationSetup& setup)
{
    std::vector<std::string> unset;
    if (setup.Desktop == nullptr) {
        unset.emplace_back("WorkstationSetup::Desktop");
    }
    if (setup.Readiness == nullptr) {
        unset.emplace_back("WorkstationSetup::Readiness");
    }
    return unset;
}

}  // namespace ortavel
