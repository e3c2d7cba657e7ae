/*
 * Lists the encoder test's fields for the view and fills them from one test record: value 0 is the
 * turn count, value 1 the value, and values 2 to 6 are Errore1 to Errore5.
 */
#include "diagnostics/encoder_test.h"

namespace ortavel {

std::vector<ViewField> EncoderTestModel::Fields() const
{
    std::vector<ViewField> fields{{"NGiro", NGiro}, {"Valore", Valore}};
    for (std::size_t error = 0; error < Errore.size(); ++error) {
        fields.push_back({"Errore" + std::to_string(error + 1), Errore[error]});
    }
    return fields;
}

void EncoderTestModel::Present(const rcTestEncoder& values)
{
    NGiro = values.Values[0];
    Valore = values.Values[1];
    for (std::size_t error = 0; error < Errore.size(); ++error) {
        Errore[error] = values.Values[error + 2];
    }
}

}  // namespace ortavel
