// The system's viewer of the help pages, as "&Aiuto" reaches it; the desktop answers.
#pragma once

#include <filesystem>

namespace ortavel {

class HelpViewer {
public:
    // Shows a help page; false when there is no viewer to show it in.
    virtual bool OpenHelp(const std::filesystem::path& page) = 0;

protected:
    ~HelpViewer() = default;
};

}  // namespace ortavel
