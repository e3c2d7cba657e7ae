// Ortavel: the operator's workstation of a fruit and vegetable grading machine.
//
//   ortavel [--headless] [--workdir DIR]
//
// Without a display the program runs as the headless console.

#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "workstation/ui/headless_program.h"
#include "workstation/ui/translations.h"
#include "workstation/ui/windowed_program.h"
#include "workstation/workstation.h"

namespace {

struct CommandLine {
    bool Headless = false;
    std::filesystem::path WorkingFolder;
};

constexpr std::string_view kUsage = "uso: ortavel [--headless] [--workdir CARTELLA]";

bool ParseCommandLine(int argc, char** argv, CommandLine& options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--headless") {
            options.Headless = true;
        } else if (argument == "--workdir" && index + 1 < argc) {
            options.WorkingFolder = argv[++index];
        } else {
            std::cerr << "argomento non riconosciuto: " << argument << "\n" << kUsage << "\n";
            return false;
        }
    }
    return true;
}

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0') ||
           (platform != nullptr && *platform != '\0');
}

}  // namespace

int main(int argc, char** argv)
{
    CommandLine options;
    if (!ParseCommandLine(argc, argv, options)) {
        return 2;
    }
    if (!options.WorkingFolder.empty() && ::chdir(options.WorkingFolder.c_str()) != 0) {
        std::cerr << "cartella di lavoro non accessibile: " << options.WorkingFolder.string()
                  << "\n";
        return 2;
    }
    if (!options.Headless && !HasDisplay()) {
        std::cerr << "nessuno schermo disponibile: avvio della console senza finestre\n";
        options.Headless = true;
    }
    if (options.Headless) {
        // The offscreen platform keeps fonts and printing available without a screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName("Ortavel");
    ortavel::InstallItalianTranslations(application);

    ortavel::WorkstationSetup setup;
    setup.WorkingFolder = std::filesystem::current_path();
    setup.ProgramPath = QCoreApplication::applicationFilePath().toStdString();

    return options.Headless ? ortavel::RunHeadlessProgram(setup)
                            : ortavel::RunWindowedProgram(setup);
}
