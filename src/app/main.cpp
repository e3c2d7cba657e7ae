// Ortavel: the operator's workstation of a fruit and vegetable grading machine.
//
//   ortavel [--headless] [--workdir DIR] [--aggiungi-utente] [--help] [--version]
//
// Without a display the program runs as the headless console; without "--workdir" it works in
// a folder of its own (app/working_folder). The command line is read before anything else, so
// "--help" and "--version" answer without a display and without taking the single-instance
// lock; "--aggiungi-utente" asks for a user on the terminal and ends, without a display either.
// The "--help" text is also the source of the manual page (cmake/OrtavelManPage.cmake).

#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "app/add_user_command.h"
#include "app/working_folder.h"
#include "workstation/ui/headless_program.h"
#include "workstation/ui/translations.h"
#include "workstation/ui/windowed_program.h"
#include "workstation/workstation.h"

namespace {

// Only one action is kept: of --aggiungi-utente, --help and --version, the last on the line wins.
enum class Request { Run, AddUser, Help, Version, Invalid };

struct CommandLine {
    Request Action = Request::Run;
    bool Headless = false;
    std::filesystem::path WorkingFolder;
};

constexpr std::string_view kUsage =
    "uso: ortavel [--headless] [--workdir CARTELLA] [--aggiungi-utente] [--help] [--version]";

constexpr std::string_view kHelp =
    "Postazione operatore della calibratrice di frutta e verdura.\n"
    "\n"
    "Opzioni:\n"
    "  --headless          nessuna finestra: la console su standard input e output\n"
    "  --workdir CARTELLA  la cartella di lavoro (predefinita: ~/.local/share/ortavel)\n"
    "  --aggiungi-utente   aggiunge un utente chiedendo nome, livello e PIN, ed esce\n"
    "  --help              mostra questo aiuto ed esce\n"
    "  --version           mostra la versione ed esce\n"
    "\n"
    "La cartella di lavoro contiene le impostazioni \"ov7.ini\", gli archivi dei programmi e\n"
    "delle bolle, il registro \"lm3.log\", la cartella di tracciabilità \"traccia\" e le\n"
    "stampe in PDF \"stampe\". Senza --workdir il programma usa la cartella\n"
    "$XDG_DATA_HOME/ortavel, cioè di solito ~/.local/share/ortavel, e la crea al primo avvio.\n"
    "Senza uno schermo il programma avvia la console senza finestre, come con --headless.\n"
    "Gli utenti stanno nell'archivio dei lotti \"lotti.db\" della cartella di lavoro. Finché\n"
    "non ce n'è alcuno ogni voce dei menu è libera; il primo, un tecnico, si aggiunge con\n"
    "--aggiungi-utente, anche mentre il programma è in funzione: livello operatore,\n"
    "capoturno o tecnico, PIN da 4 a 8 cifre, chiesto due volte senza mostrarlo.\n";

// Arguments are read left to right; the first one not recognised stops the parse as Invalid, which
// main ends with code 2. A "--workdir" with no value after it is not recognised, so "ortavel
// --workdir" is invalid, and "--help --version" prints the version.
CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--headless") {
            options.Headless = true;
        } else if (argument == "--workdir" && index + 1 < argc) {
            // A later --workdir replaces an earlier one.
            options.WorkingFolder = argv[++index];
        } else if (argument == "--aggiungi-utente") {
            options.Action = Request::AddUser;
        } else if (argument == "--help") {
            options.Action = Request::Help;
        } else if (argument == "--version") {
            options.Action = Request::Version;
        } else {
            std::cerr << "argomento non riconosciuto: " << argument << "\n" << kUsage << "\n";
            options.Action = Request::Invalid;
            return options;
        }
    }
    return options;
}

bool HasDisplay()
{
    // Any of the three variables, set and non-empty, counts as a display, so a platform named in
    // QT_QPA_PLATFORM is used as it is rather than replaced by the headless console.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0') ||
           (platform != nullptr && *platform != '\0');
}

}  // namespace

int main(int argc, char** argv)
{
    CommandLine options = ParseCommandLine(argc, argv);
    // Help and version return here, before any working folder is looked up or entered.
    switch (options.Action) {
        case Request::Invalid:
            return 2;
        case Request::Help:
            std::cout << kUsage << "\n\n" << kHelp;
            return 0;
        case Request::Version:
            std::cout << "ortavel " << ORTAVEL_VERSION << "\n";
            return 0;
        case Request::Run:
        case Request::AddUser:
            break;
    }
    // Only the program's own folder is created; a folder given with --workdir must already exist,
    // or chdir fails.
    if (options.WorkingFolder.empty()) {
        const auto own = ortavel::OwnWorkingFolder();
        if (!own) {
            std::cerr << "nessuna cartella di lavoro: indicarla con --workdir\n" << kUsage << "\n";
            return 2;
        }
        options.WorkingFolder = *own;
        // Failures to create the folder are ignored here; a folder that could not be made is
        // refused by chdir below with code 2.
        ortavel::MakeOwnWorkingFolder(options.WorkingFolder);
    }
    // From here on the current directory is the working folder, so each current_path call below
    // names it and relative paths resolve inside it.
    if (::chdir(options.WorkingFolder.c_str()) != 0) {
        std::cerr << "cartella di lavoro non accessibile: " << options.WorkingFolder.string()
                  << "\n";
        return 2;
    }
    // The terminal command runs before the display check, the default folders and Qt, and its 0 or
    // 1 becomes the exit code.
    if (options.Action == Request::AddUser) {
        return ortavel::AddUserFromTerminal(std::filesystem::current_path(), std::cin, std::cout,
                                            std::cerr);
    }
    if (!options.Headless && !HasDisplay()) {
        std::cerr << "nessuno schermo disponibile: avvio della console senza finestre\n";
        options.Headless = true;
    }
    // Set before QApplication is constructed, since Qt chooses its platform plugin then.
    if (options.Headless) {
        // The offscreen platform keeps fonts and printing available without a screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // The default folders are made once, for the windowed program and the headless console alike.
    ortavel::MakeDefaultFolders(std::filesystem::current_path());

    QApplication application(argc, argv);
    QApplication::setApplicationName("Ortavel");
    ortavel::InstallItalianTranslations(application);

    ortavel::WorkstationSetup setup;
    setup.WorkingFolder = std::filesystem::current_path();
    setup.ProgramPath = QCoreApplication::applicationFilePath().toStdString();

    // The chosen program's return value becomes the process's exit code.
    return options.Headless ? ortavel::RunHeadlessProgram(setup)
                            : ortavel::RunWindowedProgram(setup);
}
