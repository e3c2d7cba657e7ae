// TInstallazione: the installation settings, grouped as service staff go through them; the
// lines' weighing constants and the exits' distances in compact grids.
#pragma once

#include <string>

#include "diagnostics/ui/test_dialog.h"
#include "service/installation.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace ortavel {

class TInstallazione : public TestDialog {
public:
    TInstallazione(InstallationModel& model, EntryGate& gate, QWidget* parent);

protected:
    void RedrawControls() override;

private:
    template <std::size_t N>
    QComboBox* List(const std::string& component, const std::array<std::string, N>& entries);
    QGroupBox* PortsGroup();
    QGroupBox* PlantGroup();
    QGroupBox* LinesGroup();
    QGroupBox* MagnetsGroup();
    QGroupBox* DistancesGroup();

    InstallationModel& model_;
    QComboBox* port_ = nullptr;
    QComboBox* auxPort_ = nullptr;
    QComboBox* tareType_ = nullptr;
    QComboBox* activation_ = nullptr;
    QLabel* portDevice_ = nullptr;
    QLabel* auxPortDevice_ = nullptr;
    QPushButton* encoder_ = nullptr;
};

}  // namespace ortavel
