#include "workstation/ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>

#include "base/text.h"
#include "notes/production_measure.h"
#include "operator/entry_gate.h"
#include "operator/ui/fitting.h"
#include "operator/ui/qt_text.h"
#include "supervision/alarm_board.h"
#include "workstation/ui/logo_picture.h"
#include "workstation/ui/status_texts.h"
#include "workstation/workstation.h"

namespace ortavel {

using namespace ortavel::literals;

namespace {

constexpr QSize kStartSize(1280, 800);
// Room each side of the alarm banner's text, in pixels.
constexpr int kBannerPadding = 12;
// Room for a heading and about nine lines in each memo; the frames keep the rest.
constexpr int kRemotePanelHeight = 180;

struct PanelLayout {
    int Width;
    PanelAlignment Alignment;
    bool Large;  // read from the machine: the speed and the unit's state
};

constexpr std::array<PanelLayout, kStatusPanelCount> kPanelLayouts{{
    {210, PanelAlignment::Left, false},   // program number and name
    {80, PanelAlignment::Left, true},     // speed in cups per second
    {270, PanelAlignment::Right, false},  // download progress and passing messages
    {105, PanelAlignment::Left, true},    // the control unit's state
    {110, PanelAlignment::Left, false},   // the colour unit's state, "(C)updating.." at its widest
}};

// The widest texts of the large panels, which grow with the window: tenths of cups per second,
// and the unit's states.
constexpr std::array<const char*, 1> kSpeedTexts{"88,8 tz/s"};
constexpr std::array<const char*, 6> kUnitStateTexts{"(0) On ", "(1)STBY", "(2)Enc.",
                                                     "(3)Tara", "(4)Lav.", "off"};
// The large panels' text grows with the window's height: a thirty-second of it.
constexpr int kLargePanelShare = 32;
constexpr int kLargePanelSmallest = 14;

constexpr std::array<const char*, 2> kFrameNames{"Frame1", "Frame2"};
constexpr std::size_t kSpeedPanel = 1;

std::size_t IndexOf(MenuItem item)
{
    return static_cast<std::size_t>(item);
}

Qt::Alignment QtAlignment(PanelAlignment alignment)
{
    switch (alignment) {
        case PanelAlignment::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case PanelAlignment::Centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case PanelAlignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QLabel* MakePanel(int index, const PanelLayout& layout)
{
    auto* panel = new QLabel;
    panel->setObjectName(QStringLiteral("Panel%1").arg(index));
    panel->setFixedWidth(layout.Width);
    panel->setAlignment(QtAlignment(layout.Alignment));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

}  // namespace

TMain::TMain(Workstation& workstation, QWidget* parent)
    : QMainWindow(parent), workstation_(workstation)
{
    setObjectName(QStringLiteral("Main"));
    // The model holds the caption only once start-up has run; the window is never untitled.
    setWindowTitle(ToQString("OV7 Calibratrice Peso/Colore + Rintracciabilità"_cp));
    resize(kStartSize);
    BuildMenuBar();
    BuildAlarmBanner();
    BuildStatusBar();
    BuildFrames();
    setCentralWidget(BuildCentralArea());
    Refresh();
}

void TMain::BuildMenuBar()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuItemSpec& entry : MainMenuItems()) {
        QAction* action = AddMenuItem(entry);
        action->setObjectName(ToQString(entry.ObjectName));
        menuActions_[IndexOf(entry.Item)] = action;
    }
}

QAction* TMain::AddMenuItem(const MenuItemSpec& entry)
{
    const QString caption = ToQString(entry.Caption);
    QMenu* parentMenu = entry.Parent ? menus_[IndexOf(*entry.Parent)] : nullptr;
    if (HasChildren(entry.Item)) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
        menu->setObjectName(ToQString(entry.ObjectName));
        menus_[IndexOf(entry.Item)] = menu;
        return menu->menuAction();
    }
    QAction* action = parentMenu ? parentMenu->addAction(caption) : menuBar()->addAction(caption);
    const MenuItem item = entry.Item;
    connect(action, &QAction::triggered, this, [this, item] {
        workstation_.Gate().Run([this, item] { workstation_.Session().RunMenu(item); });
    });
    return action;
}

// The banner sits at the right of the menu bar, always there and as high as the bar, blank
// while no alarm waits: when one comes, nothing of the window moves, and the frames keep every
// row they have on a 1024 x 768 screen.
void TMain::BuildAlarmBanner()
{
    const int barHeight = menuBar()->sizeHint().height();
    alarmBanner_ = new QPushButton;
    alarmBanner_->setObjectName(QStringLiteral("BannerAllarmi"));
    alarmBanner_->setFlat(true);
    alarmBanner_->setFocusPolicy(Qt::NoFocus);
    alarmBanner_->setFixedHeight(barHeight);
    QFont font = alarmBanner_->font();
    font.setBold(true);
    alarmBanner_->setFont(font);
    // As wide as the longest alarm with its time and a count: the bar never lays itself out
    // again for it.
    QStringList widest;
    for (std::size_t condition = 0; condition < kAlarmConditionCount; ++condition) {
        widest << ToQString(AlarmText(static_cast<AlarmCondition>(condition))) +
                      QStringLiteral(" (da 88:88)   +8");
    }
    alarmBanner_->setFixedWidth(WidestText(*alarmBanner_, widest) + 2 * kBannerPadding + 4);
    connect(alarmBanner_, &QPushButton::clicked, this, [this] {
        workstation_.Gate().Run(
            [this] { workstation_.Session().RunMenu(MenuItem::ServizioAllarmi); });
    });
    // The bar places its corner by the corner's size hint, which a layout takes from the
    // banner's fixed size.
    auto* corner = new QWidget;
    auto* layout = new QHBoxLayout(corner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(alarmBanner_);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
    ShowAlarmBanner({});
}

void TMain::ShowAlarmBanner(const AlarmBanner& banner)
{
    QString text = ToQString(banner.Text);
    if (!banner.More.empty()) {
        text += QStringLiteral("   ") + ToQString(banner.More);
    }
    alarmBanner_->setText(text);
    alarmBanner_->setEnabled(banner.Shown());
    // Red while the alarm holds, grey once it has cleared; white letters on both.
    const char* background = !banner.Shown() ? "transparent"
                             : banner.Active ? "#c00000"
                                             : "#707070";
    alarmBanner_->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: white; border: none; padding: 0 %2px; }")
            .arg(QLatin1String(background))
            .arg(kBannerPadding));
    shownBanner_ = banner;
}

// The large panels keep their place at any size: each as wide as its widest text.
void TMain::ScaleStatusPanels()
{
    const int pixels = std::max(kLargePanelSmallest, height() / kLargePanelShare);
    for (std::size_t slot = 0; slot < panels_.size(); ++slot) {
        if (!kPanelLayouts[slot].Large) {
            continue;
        }
        QLabel* panel = panels_[slot];
        QFont font = panel->font();
        font.setPixelSize(pixels);
        font.setBold(true);
        panel->setFont(font);
        const QFontMetrics metrics(font);
        int widest = 0;
        const auto measure = [&](const auto& texts) {
            for (const char* text : texts) {
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(text)));
            }
        };
        if (slot == kSpeedPanel) {
            measure(kSpeedTexts);
        } else {
            measure(kUnitStateTexts);
        }
        panel->setFixedWidth(std::max(kPanelLayouts[slot].Width, widest + 2 * panel->frameWidth() +
                                                                     metrics.averageCharWidth()));
    }
}

void TMain::BuildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (int index = 0; index < kStatusPanelCount; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        panels_[slot] = MakePanel(index, kPanelLayouts[slot]);
        statusBar()->addWidget(panels_[slot]);
    }
    // The texts at their right take only the room the panels leave: the panels never move
    // when a text comes or goes.
    statusTexts_ = new StatusTexts;
    statusBar()->addPermanentWidget(statusTexts_);
    // The panels let their clicks through to the bar, so one filter sees them all.
    statusBar()->installEventFilter(this);
    ScaleStatusPanels();
}

bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statusBar() && event->type() == QEvent::MouseButtonDblClick) {
        workstation_.Gate().Run([this] { workstation_.Colour().ShowInternalInformation(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::BuildFrames()
{
    frames_ = new QStackedWidget;
    frames_->setObjectName(QStringLiteral("Frames"));
    for (const char* name : kFrameNames) {
        auto* frame = new QWidget;
        frame->setObjectName(QString::fromLatin1(name));
        auto* layout = new QGridLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        frames_->addWidget(frame);
    }
    productionFrames_ =
        InstallProductionFrames(*frames_, workstation_.Production(), workstation_.Gate());
    // The hourly production and the cost are written by the lot's totals, in their own form.
    const MeasureTexts widest = WidestMeasureTexts();
    productionFrames_.ReserveIndicatorText(widest.Production);
    productionFrames_.ReserveIndicatorText(widest.Cost);
    // The logo at the top right of each page, above the frame's indicators.
    const std::array<ProductionFrame*, 2> frames{productionFrames_.Accounting,
                                                 productionFrames_.Work};
    for (std::size_t index = 0; index < frames.size(); ++index) {
        logos_[index] = new QLabel;
        logos_[index]->setObjectName(QStringLiteral("Logo"));
        auto* layout = new QVBoxLayout(frames[index]->LogoArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(logos_[index], 0, Qt::AlignRight | Qt::AlignTop);
    }
    BuildTraceability();
}

// The traceability goes into the accounting frame, and with it the window's "Cancella"
// (Button3), which is thus shown only while that frame is.
void TMain::BuildTraceability()
{
    QWidget* area = productionFrames_.Accounting->TraceabilityArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    traceabilityPanel_ = new TraceabilityPanel(workstation_.Tracing(), workstation_.Gate());
    layout->addWidget(traceabilityPanel_);
    layout->addWidget(MakeCancellaButton(workstation_.Tracing(), workstation_.Gate()), 0,
                      Qt::AlignLeft);
}

// The remote technician's panel is a strip of fixed height below the frames: while it shows,
// the frames keep all their rows on a 1024 x 768 screen, and its memos get the window's width
// for the technician's long lines. It starts hidden, until a technician connects.
QWidget* TMain::BuildCentralArea()
{
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frames_, 1);
    remotePanel_ = new RemotePanel(workstation_.Remote().Session(), workstation_.Gate());
    remotePanel_->setFixedHeight(kRemotePanelHeight);
    layout->addWidget(remotePanel_);
    return area;
}

void TMain::Refresh()
{
    const MainWindowModel& model = workstation_.MainWindow();
    if (!model.Caption.empty()) {
        setWindowTitle(ToQString(model.Caption));
    }
    for (const MenuItemSpec& entry : MainMenuItems()) {
        menuActions_[IndexOf(entry.Item)]->setEnabled(model.Menu.Enabled(entry.Item));
    }
    frames_->setCurrentIndex(model.VisibleFrame == 2 ? 1 : 0);
    productionFrames_.Refresh(workstation_.Production());
    traceabilityPanel_->Refresh();
    remotePanel_->Refresh();
    if (model.Alarm != shownBanner_) {
        ShowAlarmBanner(model.Alarm);
    }
    ShowLogo(model.CustomerLogo);
}

void TMain::ShowLogo(const Logo& logo)
{
    if (logoShown_ && SameLogo(logo, shownLogo_)) {
        return;
    }
    const QPixmap picture = QPixmap::fromImage(LogoPicture(logo));
    for (QLabel* label : logos_) {
        label->setPixmap(picture);
    }
    shownLogo_ = logo;
    logoShown_ = true;
}

void TMain::SetPanel(int index, const QString& text, PanelAlignment alignment)
{
    QLabel* panel = panels_.at(static_cast<std::size_t>(index));
    panel->setText(text);
    panel->setAlignment(QtAlignment(alignment));
}

void TMain::ShowFittingScreen()
{
    // The whole available screen before the maximising, so the window fills it even where
    // nothing maximises it.
    const QRect available = screen()->availableGeometry();
    resize(available.size());
    move(available.topLeft());
    showMaximized();
}

void TMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ScaleStatusPanels();
}

void TMain::ShowCommandWaiting(bool waiting)
{
    statusTexts_->SetText(StatusTexts::CommandWaiting,
                          waiting ? ToQString("Attesa centralina…"_cp) : QString());
}

void TMain::ShowStatusText(StatusTexts::Slot slot, std::string_view text)
{
    statusTexts_->SetText(slot, ToQString(text));
}

void TMain::CloseWithTeardown()
{
    closeChosen_ = true;
    close();
}

void TMain::closeEvent(QCloseEvent* event)
{
    // Qt may deliver a second close to a window already closing; the teardown runs once.
    if (closed_) {
        event->accept();
        return;
    }
    EntryGate& gate = workstation_.Gate();
    if (!closeChosen_) {
        // The close box: the workstation asks how to end and closes the window itself, once
        // this close is over (a window in the middle of closing cannot be closed again). A
        // second click while it asks changes nothing.
        event->ignore();
        if (!closeAsked_) {
            closeAsked_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    workstation_.Gate().Run([this] {
                        const QScopeGuard asked([this] { closeAsked_ = false; });
                        workstation_.CloseBoxClicked();
                    });
                },
                Qt::QueuedConnection);
        }
        return;
    }
    if (gate.Deferring()) {
        // An exchange with the unit is in flight (or entry points kept during one still wait
        // their turn): the teardown would close the link under it. The window stays until
        // then and the same close is made again in its turn; closing again meanwhile changes
        // nothing.
        event->ignore();
        if (!closeKept_) {
            closeKept_ = true;
            gate.Run([this] {
                closeKept_ = false;
                close();
            });
        }
        return;
    }
    closed_ = true;
    gate.Run([this] { workstation_.FormClose(); });
    event->accept();
}

}  // namespace ortavel
