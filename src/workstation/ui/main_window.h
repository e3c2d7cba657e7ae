// TMain, the main window: the menu bar built from the menu table, the five status panels and
// the two production frames with the customer's logo, the accounting frame carrying the bin
// traceability and the window's "Cancella", below the frames the remote technician's panel,
// there while a technician is logged in, and at the right of the menu bar the alarm banner. It
// draws the Workstation's main window model and forwards the operator's menu choices and the close
// box, both through the workstation's entry gate.
#pragma once

#include <QMainWindow>
#include <array>
#include <string_view>

#include "operator/main_menu.h"
#include "operator/ui_port.h"
#include "remote/ui/remote_panel.h"
#include "supervision/main_window_model.h"
#include "supervision/ui/production_frames.h"
#include "traceability/ui/traceability_panel.h"
#include "workstation/ui/status_texts.h"

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QPushButton;
class QResizeEvent;
class QStackedWidget;

namespace ortavel {

class Workstation;

class TMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TMain(Workstation& workstation, QWidget* parent = nullptr);

    // Redraws caption, menus, frame and logo from the model; what did not change is left
    // alone, so a redraw with nothing new costs no repaint.
    void Refresh();
    void SetPanel(int index, const QString& text, PanelAlignment alignment);
    // Maximised where a window manager does it; where none does, the window still fits the
    // available screen, so the status bar with the unit's state shows.
    void ShowFittingScreen();
    // Says in the status bar, beside the panels, that a chosen command waits for the unit.
    void ShowCommandWaiting(bool waiting);
    // Who is logged in, the remote assistance, the central database: "" hides the text.
    void ShowStatusText(StatusTexts::Slot slot, std::string_view text);
    // Closes the window as the program chose to ("&Fine", the console's "close", the answer
    // to the close box's question): the teardown runs and the program ends.
    void CloseWithTeardown();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The large status panels grow with the window.
    void resizeEvent(QResizeEvent* event) override;
    // A double click on the status bar opens "informazioni interne".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenuBar();
    void BuildAlarmBanner();
    void ShowAlarmBanner(const AlarmBanner& banner);
    QAction* AddMenuItem(const MenuItemSpec& entry);
    void BuildStatusBar();
    void ScaleStatusPanels();
    void BuildFrames();
    void BuildTraceability();
    QWidget* BuildCentralArea();
    void ShowLogo(const Logo& logo);

    Workstation& workstation_;
    std::array<QAction*, kMenuItemCount> menuActions_{};
    std::array<QMenu*, kMenuItemCount> menus_{};
    std::array<QLabel*, kStatusPanelCount> panels_{};
    StatusTexts* statusTexts_ = nullptr;
    QStackedWidget* frames_ = nullptr;
    std::array<QLabel*, 2> logos_{};
    ProductionFrames productionFrames_;
    TraceabilityPanel* traceabilityPanel_ = nullptr;
    RemotePanel* remotePanel_ = nullptr;
    QPushButton* alarmBanner_ = nullptr;
    AlarmBanner shownBanner_;
    Logo shownLogo_;
    bool logoShown_ = false;
    bool closed_ = false;
    bool closeKept_ = false;
    bool closeChosen_ = false;
    bool closeAsked_ = false;
};

}  // namespace ortavel
