/*
 * Builds the installation printout from the texts the view currently shows, so values not yet
 * saved are printed too. It prints fixed lines for ports, counts, minimum weight, tare and magnet
 * timing. Then it prints one line per line with its encoder range and kappa, and one line per exit
 * with its distance and the magnet value of each line.
 */
#include "service/installation_print.h"

#include <string>

#include "service/installation.h"
#include "service/service_sheet.h"

namespace ortavel {

namespace {

// A linear search by component name in which the first match wins; an unknown name gives an empty
// string, so its line prints with a blank value.
std::string Shown(const InstallationModel& view, std::string_view component)
{
    for (const ViewField& field : view.Fields()) {
        if (field.Component == component) {
            return field.Text;
        }
    }
    return {};
}

// For example, ("Kappa", 3) gives "Kappa3", matching the view's component names.
std::string Numbered(std::string_view stem, int number)
{
    return std::string(stem) + std::to_string(number);
}

}  // namespace

ReportDocument InstallationPage(const InstallationModel& view, const TextMeasure& measure,
                                const LocalDateTime& now)
{
    ServiceSheet sheet(measure, now);
    const auto field = [&view](std::string_view component) { return Shown(view, component); };
    sheet.Line("Porta Comunicazione con centralina = " + field("ComSel1"));
    sheet.Line("Porta Comunicazione ausiliaria     = " + field("ComSel2"));
    sheet.Line("Numero Linee             =    " + field("LineeSel1"));
    sheet.Line("Numero Uscite            =   " + field("UsciteSel2"));
    sheet.Line("Numero tazze impianto     = " + field("NumTazze1"));
    sheet.Line("Peso Minimo = " + field("PesMin") +
               "        Sensore Catena = " + (view.SensCatena ? "si" : "no"));
    sheet.Line("Tipo Tara = " + field("tiptara") +
               "             ritardo tara = " + field("rittara"));
    sheet.Line("Tipo attivazione magneti = " + field("TipoAttivMagn1"));
    sheet.Line("Punto Apertura Magneti   = " + field("Apertura") +
               "      Durata Apertura = " + field("DurataMagn"));
    sheet.RuleAndGap();
    sheet.Line("Fase zero encoder        = " + field("FaseZero") +
               (view.SpeedButton1 ? "      Rotazione Antioraria" : "       Rotazione Oraria"));
    // Numbered from 1 so the names built below are Ini1, Fin1, Kappa1 and onward.
    for (int line = 1; line <= kLineCount; ++line) {
        sheet.Line("LINEA " + std::to_string(line) + "     Encoder " +
                   field(Numbered("Ini", line)) + "-" + field(Numbered("Fin", line)) +
                   "  Kappa = " + field(Numbered("Kappa", line)));
    }
    sheet.RuleAndGap();
    for (int exit = 1; exit <= kExitCount; ++exit) {
        // Two spaces before "=" for exits 1 to 9 and one for 10 onward keep the values in one
        // column, as in "Distanza Uscita 9  = " and "Distanza Uscita 10 = ".
        std::string text = "Distanza Uscita " + std::to_string(exit) +
                           (exit < 10 ? "  = " : " = ") + field(Numbered("Dist", exit));
        // Magnets is indexed from 0, hence exit - 1; each line's value is printed as stored, with
        // no doubling.
        const auto& magnets = view.Magnets[static_cast<std::size_t>(exit - 1)];
        for (int line = 1; line <= kLineCount; ++line) {
            text += "  L" + std::to_string(line) + "=" +
                    std::to_string(magnets[static_cast<std::size_t>(line - 1)]);
        }
        sheet.Line(text);
    }
    sheet.Rule();
    return sheet.Finish();
}

}  // namespace ortavel
