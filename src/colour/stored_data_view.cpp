/*
 * Holds the last measurement of each colour line and the log comment, and answers the view's typed
 * text, button presses and field list. Present copies a record's lines into Lines only where
 * PixelCount is positive, then returns the record's text lines for the log file. Type passes a
 * changed comment on to the log, and Press runs whatever callback SetSaveToFile installed.
 */
#include "colour/stored_data_view.h"

namespace ortavel {

namespace {

std::string Numbered(std::string_view stem, std::size_t line)
{
    return std::string(stem) + std::to_string(line + 1);
}

}  // namespace

bool StoredDataModel::Type(std::string_view component, std::string_view text)
{
    if (component != "commento") {
        return false;
    }
    // Only a different text reaches the log, so typing the same comment again raises no
    // CommentChanged.
    if (text != commento) {
        commento = std::string(text);
        log_.CommentChanged(commento);
    }
    return true;
}

PressOutcome StoredDataModel::Press(std::string_view button)
{
    if (button != "SalvaFile" && button != "Salva su File") {
        return PressOutcome::NoSuchButton;
    }
    // With no callback set the press still reports Done and nothing happens.
    if (saveToFile_) {
        saveToFile_();
    }
    return PressOutcome::Done;
}

std::vector<ViewField> StoredDataModel::Fields() const
{
    std::vector<ViewField> fields;
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        const auto text = [this, line](auto member) {
            // A line that has not measured anything yet shows an empty field rather than zeros.
            return Lines[line] ? std::to_string((*Lines[line]).*member) : std::string();
        };
        fields.push_back({line == 0 ? "n_pixel1" : Numbered("N_pixel", line),
                          text(&StoredLineData::PixelCount)});
        fields.push_back({Numbered("Index_color", line), text(&StoredLineData::ColourIndex)});
        fields.push_back({Numbered("Index_Surf", line), text(&StoredLineData::SurfaceIndex)});
        fields.push_back({Numbered("Cover_Surf", line), text(&StoredLineData::SurfaceCoverage)});
        fields.push_back({Numbered("Diameter", line), text(&StoredLineData::Diameter)});
        fields.push_back({Numbered("Classe", line), text(&StoredLineData::Class)});
    }
    fields.push_back({"commento", commento});
    return fields;
}

std::string StoredDataModel::Present(const StoredDataRecord& record)
{
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        // A zero pixel count means the line measured nothing in this record, so the value it
        // already shows is kept.
        if (record.Lines[line].PixelCount > 0) {
            Lines[line] = record.Lines[line];
        }
    }
    return StoredDataLines(record);
}

}  // namespace ortavel
