/*
 * Converts note values between how the editor shows them and how the note record stores them. The
 * memo rule drops CR LF pairs and cuts the text to kNoteMemoLength. Shown dates and times are read
 * as runs of digits, so any separator works, and are stored as two-digit parts. Totals are turned
 * into grams, and the control unit's calibre lines are built from the stored totals.
 */
#include "notes/note_field_rules.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "archive/quantity_text.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "supervision/program_loading.h"

namespace ortavel {

namespace {

constexpr std::size_t kQuantityWidth = 8;
constexpr double kGramsPerKilogram = 1000.0;

std::string TwoDigits(int number)
{
    // Keeps the last two digits, so a year of 2024 gives "24".
    return ZeroFilledNumber(number % 100, 2);
}

// The runs of digits in a text, as numbers: "dd/mm/yyyy" gives three, "hh:mm:ss" gives three.
std::vector<int> DigitRuns(std::string_view text)
{
    std::vector<int> runs;
    // Each run of digits is read once, and the scan then jumps past it; for example "05/03/2024"
    // gives {5, 3, 2024}.
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        runs.push_back(LeadingDigitsValue(text.substr(at)));
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
    }
    return runs;
}

// Two digits of each part, whatever the separators the view shows; a four-digit year keeps
// its last two digits.
std::string JoinedTwoDigits(std::string_view text, std::size_t parts, char separator)
{
    std::vector<int> runs = DigitRuns(text);
    // Missing parts become 0, for example "5/3" with three parts gives "05-03-00".
    runs.resize(std::max(runs.size(), parts), 0);
    std::string joined;
    for (std::size_t part = 0; part < parts; ++part) {
        if (part > 0) {
            joined.push_back(separator);
        }
        joined += TwoDigits(runs[part]);
    }
    return joined;
}

}  // namespace

std::string WithoutLineBreaks(std::string_view text)
{
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A CR followed by LF is dropped together with the LF; a lone CR or LF is kept.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            ++at;
        } else {
            result.push_back(text[at]);
        }
    }
    return result;
}

FieldText NoteMemoRule(FieldText field)
{
    std::string single = WithoutLineBreaks(field.Text);
    // A memo within the limit keeps its text, line breaks included; only a longer one is replaced
    // by the cut single-line text.
    if (single.size() > kNoteMemoLength) {
        single.resize(kNoteMemoLength);
        field.Text = std::move(single);
    }
    // The caret is kept inside the text in case the text was shortened.
    field.Caret = std::min(field.Caret, field.Text.size());
    return field;
}

std::string ShownNoteDate(std::string date)
{
    std::replace(date.begin(), date.end(), '-', '/');
    return date;
}

std::string ShownNoteTime(std::string time)
{
    // A blank in the hour becomes a zero, so " 8:05" shows as "08:05:00".
    if (!time.empty() && time.front() == ' ') {
        time.front() = '0';
    }
    return time + ":00";
}

std::string StoredGrams(std::string text)
{
    // A whole number is returned unchanged; only text with a decimal mark goes through
    // StoredQuantity, after commas become points.
    if (text.find_first_of(".,") == std::string::npos) {
        return text;
    }
    std::replace(text.begin(), text.end(), ',', '.');
    return StoredQuantity(text);
}

std::string CalibreGramsAsTyped(std::string_view text)
{
    return TryStrToInt(text) ? std::string(text) : std::string("0");
}

std::string KilogramsAsGrams(std::string_view text)
{
    std::string withPoints(text);
    std::replace(withPoints.begin(), withPoints.end(), ',', '.');
    const std::optional<double> kilograms = TryStrToFloat(withPoints);
    if (!kilograms) {
        return std::string(text);
    }
    return RightAlignedNumber(RoundHalfEven(*kilograms * kGramsPerKilogram), kQuantityWidth);
}

std::string StoredProgramNumber(std::string_view shown)
{
    std::string number = Trim(shown);
    return number.size() > 2 ? std::string(kNoNoteProgram) : number;
}

LocalDateTime ShownNoteMoment(std::string_view date, std::string_view time)
{
    constexpr int kTwoDigitYearBase = 2000;
    LocalDateTime when;
    const std::vector<int> day = DigitRuns(date);
    if (day.size() >= 3) {
        when.day = day[0];
        when.month = day[1];
        // A two-digit year is read as 2000 plus it; with fewer than three date runs the date stays
        // as LocalDateTime sets it.
        when.year = day[2] < 100 ? kTwoDigitYearBase + day[2] : day[2];
    }
    const std::vector<int> clock = DigitRuns(time);
    if (clock.size() >= 2) {
        when.hour = clock[0];
        when.minute = clock[1];
        // Seconds are optional and default to 0.
        when.second = clock.size() >= 3 ? clock[2] : 0;
    }
    return when;
}

std::string StoredNoteDate(std::string_view shown)
{
    return JoinedTwoDigits(shown, 3, '-');
}

std::string StoredNoteTime(std::string_view shown)
{
    // Seconds are dropped: "08:05:30" is stored as "08:05".
    return JoinedTwoDigits(shown, 2, ':');
}

std::string StagedNoteLine(int calibre, std::string_view total, int weightMultiplier)
{
    const std::string value =
        weightMultiplier >= 2 ? DividedByMultiplier(total, weightMultiplier) : Trim(total);
    return "08C" + TwoDigits(calibre) + BlanksToZeros(RightAligned(value, kQuantityWidth));
}

}  // namespace ortavel
