// "Controllo Dati Memorizzati" (TColDatiMem): the last measurement of each line that the colour
// unit streamed, the comment that goes into the log file, and "Salva su File", which chooses
// that file. The view keeps the log file and the pending comment between openings.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour_records.h"
#include "colour/stored_data_log.h"
#include "operator/ui_port.h"

namespace ortavel {

class StoredDataModel : public LiveView {
public:
    // The last measurement of each line; none before the line measured anything.
    std::array<std::optional<StoredLineData>, kColourLines> Lines;
    std::string commento = "Palla verde";

    std::string Caption() const override { return "Controllo Dati Memorizzati"; }
    // "commento" takes any text; a change makes it the comment that goes into the log file.
    bool Type(std::string_view component, std::string_view text) override;
    // "SalvaFile" ("Salva su File", also by its caption) chooses the log file.
    PressOutcome Press(std::string_view button) override;
    // Per line n: "n_pixel1" ("N_pixel<n>" for lines 2..4), "Index_color<n>", "Index_Surf<n>",
    // "Cover_Surf<n>", "Diameter<n>", "Classe<n>"; then "commento".
    std::vector<ViewField> Fields() const override;

    // A record from the unit: the lines that measured something keep its values, the others
    // what they showed. The record's text lines for the log file.
    std::string Present(const StoredDataRecord& record);

    StoredDataLog& Log() { return log_; }
    // What "Salva su File" does; set by whoever asks the operator for the file.
    void SetSaveToFile(std::function<void()> saveToFile) { saveToFile_ = std::move(saveToFile); }

private:
    StoredDataLog log_;
    std::function<void()> saveToFile_;
};

}  // namespace ortavel
