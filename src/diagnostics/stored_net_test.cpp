/*
 * Fills the stored net test's fields for each line. Clear resets them with every tare at "0000".
 * ShowLineTares writes the unit's line tares, scaled. Present writes one line's cup, tare, net
 * weight and class from a stored-test record.
 */
#include "diagnostics/stored_net_test.h"

#include "base/formats.h"
#include "base/numbers.h"
#include "diagnostics/weight_scaling.h"

namespace ortavel {

namespace {

constexpr std::string_view kNoTare = "   0";
constexpr std::size_t kTareWidth = 4;

}  // namespace

std::vector<ViewField> StoredNetTestModel::Fields() const
{
    std::vector<ViewField> fields;
    AppendLineFields(fields, "Ntazza", Ntazza);
    AppendLineFields(fields, "Tara", Tara);
    AppendLineFields(fields, "Netto", Netto);
    AppendLineFields(fields, "Classe", Classe);
    return fields;
}

void StoredNetTestModel::Clear()
{
    *this = StoredNetTestModel();
    Tara.fill("0000");
}

// A tare field that is no number is shown as the unit sent it.
void StoredNetTestModel::ShowLineTares(const rcTestCelle& tares, int weightMultiplier)
{
    for (std::size_t line = 0; line < Tara.size(); ++line) {
        const std::string& tare = tares.Values[line];
        const auto value = TryStrToInt(tare);
        // A tare of "120" with multiplier 5 shows " 600"; with multiplier 0 it shows " 120".
        Tara[line] =
            weightMultiplier > 0 && value
                ? RightAlignedNumber(static_cast<long long>(*value) * weightMultiplier, kTareWidth)
                : RightAligned(tare, kTareWidth);
    }
}

void StoredNetTestModel::Present(int line, const rcTestMemorizzato& values, int weightMultiplier)
{
    const auto index = static_cast<std::size_t>(line - 1);
    // A line outside the fields throws std::out_of_range here, before any field changes.
    Ntazza.at(index) = values.Cup;
    if (values.Tare != kNoTare) {
        // Any tare other than "   0" replaces the one shown, scaled like the net weight.
        Tara[index] = ScaledWeight(values.Tare, weightMultiplier);
    }
    Netto[index] = ScaledWeight(values.Net, weightMultiplier);
    Classe[index] = values.Class;
}

}  // namespace ortavel
