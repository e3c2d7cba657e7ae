#include "service/installation_print.h"

#include <string>

#include "service/installation.h"

namespace ortavel {

namespace {

constexpr int kFirstRuleY = 260;
constexpr int kTitleY = 265;
constexpr int kGapAfterRule = 5;

// Texts start at the margin, a tenth of the page in; rules run from there to four fifths of the
// page; each text moves the page down by the height of its line.
class InstallationSheet {
public:
    InstallationSheet(const TextMeasure& measure, int fontSize)
        : measure_(measure),
          fontSize_(fontSize),
          margin_(measure.PageWidth() / 10),
          ruleEnd_(measure.PageWidth() * 8 / 10)
    {
        page_.Operations.emplace_back(SetFontSize{fontSize});
    }

    void MoveTo(int y) { y_ = y; }
    void Line(const std::string& text)
    {
        page_.Operations.emplace_back(DrawText{margin_, y_, text});
        y_ += measure_.TextHeight(fontSize_, text);
    }
    void Rule() { page_.Operations.emplace_back(DrawRule{margin_, ruleEnd_, y_}); }
    void RuleAndGap()
    {
        Rule();
        y_ += kGapAfterRule;
    }
    ReportDocument Finish() { return std::move(page_); }

private:
    const TextMeasure& measure_;
    int fontSize_;
    int margin_;
    int ruleEnd_;
    int y_ = 0;
    ReportDocument page_;
};

std::string Shown(const InstallationModel& view, std::string_view component)
{
    for (const ViewField& field : view.Fields()) {
        if (field.Component == component) {
            return field.Text;
        }
    }
    return {};
}

std::string Numbered(std::string_view stem, int number)
{
    return std::string(stem) + std::to_string(number);
}

}  // namespace

ReportFont InstallationPrintFont()
{
    ReportFont font;
    font.Name = "Courier New";
    font.Bold = false;
    return font;
}

ReportDocument InstallationPage(const InstallationModel& view, const TextMeasure& measure,
                                const LocalDateTime& now)
{
    InstallationSheet sheet(measure, InstallationPrintFont().Size * 14 / 10);
    const auto field = [&view](std::string_view component) { return Shown(view, component); };
    sheet.MoveTo(kFirstRuleY);
    sheet.Rule();
    sheet.MoveTo(kTitleY);
    sheet.Line(" ---- Stampa INSTALLAZIONE ---------- data= " + ShortDate(now) + " " +
               LongTime(now) + " ");
    sheet.RuleAndGap();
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
    for (int line = 1; line <= kLineCount; ++line) {
        sheet.Line("LINEA " + std::to_string(line) + "     Encoder " +
                   field(Numbered("Ini", line)) + "-" + field(Numbered("Fin", line)) +
                   "  Kappa = " + field(Numbered("Kappa", line)));
    }
    sheet.RuleAndGap();
    for (int exit = 1; exit <= kExitCount; ++exit) {
        std::string text = "Distanza Uscita " + std::to_string(exit) +
                           (exit < 10 ? "  = " : " = ") + field(Numbered("Dist", exit));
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
