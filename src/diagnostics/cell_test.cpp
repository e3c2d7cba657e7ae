/*
 * Turns the unit's cell-test reply into the "Cella" line fields of the view, scaling each entry by
 * the weight multiplier.
 */
#include "diagnostics/cell_test.h"

#include "diagnostics/weight_scaling.h"

namespace ortavel {

std::vector<ViewField> CellTestModel::Fields() const
{
    std::vector<ViewField> fields;
    AppendLineFields(fields, "Cella", Cella);
    return fields;
}

void CellTestModel::Present(const rcTestCelle& cells, int weightMultiplier)
{
    // The loop runs over Cella's size and reads cells.Values at the same index.
    for (std::size_t entry = 0; entry < Cella.size(); ++entry) {
        Cella[entry] = ScaledWeight(cells.Values[entry], weightMultiplier);
    }
}

}  // namespace ortavel
