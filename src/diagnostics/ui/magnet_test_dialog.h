// TTestMagneti: the Qt view of MagnetTestModel, one group for each way of firing an exit's
// magnet.
#pragma once

#include "diagnostics/magnet_test.h"
#include "diagnostics/ui/test_dialog.h"

class QGroupBox;

namespace ortavel {

class TTestMagneti : public TestDialog {
public:
    explicit TTestMagneti(MagnetTestModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    QGroupBox* Group(const QString& title, const std::string& exitField, const UpDown& exit,
                     const std::string& start);
};

}  // namespace ortavel
