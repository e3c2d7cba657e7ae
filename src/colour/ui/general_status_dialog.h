// TColColStatus: the Qt view of GeneralColourStatusModel: the unit's colour status, then per
// line 1..4 each level and window measure as set now beside its edit field for the new value,
// the two lists and "Modifica".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "colour/general_status_view.h"
#include "diagnostics/ui/test_dialog.h"

class QComboBox;

namespace ortavel {

class TColColStatus : public TestDialog {
public:
    explicit TColColStatus(GeneralColourStatusModel& model, EntryGate& gate,
                           QWidget* parent = nullptr);

protected:
    void RedrawControls() override;

private:
    QGridLayout* LinesGrid();
    template <std::size_t N>
    QComboBox* List(const std::string& component, const std::array<std::string_view, N>& entries);

    GeneralColourStatusModel& model_;
    QComboBox* rotation_ = nullptr;
    QComboBox* direction_ = nullptr;
};

}  // namespace ortavel
