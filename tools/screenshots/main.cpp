// ortavel-schermate: the windowed program on a tour of its own windows, saving the pictures of
// docs/images. scripts/screenshots runs it under Xvfb at each screen size, against the
// simulators.
//
//   ortavel-schermate --workdir DIR --uscita DIR --suffisso TESTO --giro spenta|lavorazione

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <iostream>
#include <memory>
#include <string_view>

#include "screenshot_tour.h"
#include "workstation/ui/translations.h"
#include "workstation/ui/windowed_program.h"

namespace ortavel {
namespace {

using Kind = TourStep::Kind;

TourStep Step(Kind what, const char* target, std::vector<TourModal> modals = {},
              const char* picture = "")
{
    return {what, QString::fromLatin1(target), std::move(modals), QString::fromLatin1(picture)};
}

TourStep Menu(const char* entry, std::vector<TourModal> modals)
{
    return Step(Kind::Menu, entry, std::move(modals));
}

TourModal Picture(const char* name, TourReply reply = TourReply::Reject)
{
    return {QString::fromLatin1(name), reply};
}

// The unit off: the window as it is before the machine is switched on.
std::vector<TourStep> SwitchedOffTour()
{
    return {Step(Kind::Screen, "principale_spenta")};
}

// The machine grading: both frames, then every window the operator and the service staff open.
std::vector<TourStep> GradingTour()
{
    return {
        Step(Kind::WaitForPanel, "Lav."),
        // The stored program 1 goes to the unit as work and accounting program, and both
        // counters start afresh, so that the frames' figures are the program's own.
        Menu("ProgrammaLavoro1", {Picture("lista_programmi", TourReply::Accept)}),
        Step(Kind::WaitForPanel, "Lav."),
        Menu("ProgrammaContabile1", {Picture("", TourReply::Accept)}),
        Step(Kind::WaitForPanel, "Lav."),
        Menu("AzzeramentoContabile1", {Picture("", TourReply::Yes)}),
        Menu("AzzeramentoLavoro1", {Picture("", TourReply::Yes)}),
        // Half a minute of grading, then the totals asked for, so that the frames have figures.
        Step(Kind::Pause, "30"),
        Menu("Totali1", {}),
        // The accounting frame whichever shows: its heading switches from the work frame.
        Step(Kind::Click, "pcont"),
        Step(Kind::Screen, "principale_contabilita"),
        Step(Kind::Part, "Rintracciabilita", {}, "tracciabilita"),
        Step(Kind::Click, "plav"),
        Step(Kind::Screen, "principale_lavoro"),
        Step(Kind::Click, "pcont"),
        Menu("ModificaProgramma1", {Picture("", TourReply::Accept), Picture("editor_programma")}),
        Menu("ParametriProgramma1", {Picture("parametri_programma")}),
        Menu("Dati1", {Picture("dati_bolla")}),
        Menu("ModificaBolla1",
             {Picture("lista_bolle", TourReply::Accept), Picture("editor_bolla")}),
        Menu("Storico1", {Picture("storico")}),
        Menu("Eventi1", {Picture("eventi")}),
        Menu("AzzeramentoContabile1", {Picture("azzeramento_contabile", TourReply::No)}),
        Menu("StampaLavorazione1", {Picture("stampa_pdf", TourReply::No)}),
        Menu("Azienda1", {Picture("azienda")}),
        Menu("CostiInstallazione1", {Picture("costi")}),
        Menu("NuovoProgramma1", {Picture("nuovo_programma")}),
        Menu("Calibratrice1", {Picture("", TourReply::Yes), Picture("installazione")}),
        Menu("TabellaTara1", {Picture("tabella_tara")}),
        Menu("RegolazioneMagneti1", {Picture("", TourReply::Yes), Picture("regolazione_magneti")}),
        Menu("ControlloCelle1", {Picture("test_celle")}),
        Menu("Memorizzato1", {Picture("test_netto_memorizzato")}),
        Menu("Calibrazione1", {Picture("", TourReply::Yes), Picture("calibrazione_linee")}),
        Menu("TestMagneti1", {Picture("", TourReply::Yes), Picture("test_magneti")}),
        Menu("ControlloTazze1", {Picture("", TourReply::Yes), Picture("test_tazze_vuote")}),
        Menu("Encoder1", {Picture("test_encoder")}),
        Menu("Oscilloscopio1", {Picture("", TourReply::Yes), Picture("oscilloscopio")}),
        Menu("StatoEncoder1", {Picture("stato_encoder_colore")}),
        Menu("StatoVideo1", {Picture("stato_video_colore")}),
        Menu("StatoColore1", {Picture("stato_colore")}),
        Menu("DatiMemorizzati1", {Picture("dati_memorizzati_colore")}),
        Menu("VideoDiretto1", {Picture("video_diretto")}),
        Menu("VideoSyncronizzato1", {Picture("video_sincronizzato")}),
        Menu("Informazioni1", {Picture("informazioni", TourReply::Accept)}),
    };
}

struct Options {
    QString WorkingFolder;
    QString Output;
    QString Suffix;
    QString Tour;
};

bool Parse(int argc, char** argv, Options& options)
{
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string_view name = argv[index];
        const QString value = QString::fromLocal8Bit(argv[index + 1]);
        if (name == "--workdir") {
            options.WorkingFolder = value;
        } else if (name == "--uscita") {
            options.Output = value;
        } else if (name == "--suffisso") {
            options.Suffix = value;
        } else if (name == "--giro") {
            options.Tour = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.WorkingFolder.isEmpty() && !options.Output.isEmpty() &&
           (options.Tour == QLatin1String("spenta") ||
            options.Tour == QLatin1String("lavorazione"));
}

}  // namespace
}  // namespace ortavel

int main(int argc, char** argv)
{
    using namespace ortavel;
    Options options;
    if (!Parse(argc, argv, options)) {
        std::cerr << "uso: ortavel-schermate --workdir CARTELLA --uscita CARTELLA "
                     "--suffisso TESTO --giro spenta|lavorazione\n";
        return 2;
    }
    const QDir output(QDir(options.Output).absolutePath());
    if (::chdir(options.WorkingFolder.toLocal8Bit().constData()) != 0) {
        std::cerr << "cartella di lavoro non accessibile\n";
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Ortavel");
    InstallItalianTranslations(application);

    WorkstationSetup setup;
    setup.WorkingFolder = std::filesystem::current_path();
    setup.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
    std::unique_ptr<ScreenshotTour> tour;
    return RunWindowedProgram(setup, [&](QMainWindow& window) {
        tour = std::make_unique<ScreenshotTour>(
            window, options.Tour == QLatin1String("spenta") ? SwitchedOffTour() : GradingTour(),
            output, options.Suffix);
        tour->Start();
    });
}
