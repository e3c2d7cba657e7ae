// ortavel-dati-demo: writes the demo's grading programs, archived delivery notes and lot in
// progress into a working folder, each only where the folder has none yet. scripts/run runs it
// on a demo folder without a program store.
#include <exception>
#include <iostream>
#include <string>

#include "demo_data/demo_folder.h"

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]).starts_with("-")) {
        std::cerr << "uso: ortavel-dati-demo CARTELLA\n"
                     "Scrive nella cartella di lavoro i programmi, le bolle archiviate e la\n"
                     "partita in corso della dimostrazione; un file che c'è già resta com'è.\n";
        return 2;
    }
    try {
        for (const std::string& line : ortavel::sim::WriteDemoData(argv[1])) {
            std::cout << line << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "ortavel-dati-demo: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
