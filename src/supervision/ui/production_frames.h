// The two production frames of the main window, built in code: TFrame1 (accounting: weight per
// calibre) and TFrame2 (work: pieces per exit). Each widget carries its component's name as
// objectName. The frames only draw their model and report the operator's tab changes, heading
// clicks and speed-bar moves; ProductionDisplay decides what follows.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "supervision/production_display.h"

class QGridLayout;
class QLabel;
class QScrollBar;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace ortavel {

class EntryGate;

// What both frames have: the headings, the class tabs and the machine indicators.
class ProductionFrame : public QWidget {
public:
    // The operator chose a class tab.
    std::function<void(int tab)> TabChanged;
    // The operator clicked the other frame's heading (plav on TFrame1, pcont on TFrame2).
    std::function<void()> OtherFrameClicked;
    // The operator moved the feed-speed bar.
    std::function<void(int position)> SpeedBarMoved;

protected:
    // The accounting frame's own heading is pcont, the work frame's plav.
    ProductionFrame(const char* objectName, bool accounting);
    void RefreshIndicators(const FrameIndicators& model);
    // The grid the frame puts its own table into, below the tabs.
    QGridLayout& Table() { return *table_; }
    // The column of the machine indicators, right of the table.
    QVBoxLayout& Indicators() { return *indicators_; }

private:
    void BuildHeadings(bool accounting);
    void BuildIndicators();

    QLabel* pcont_ = nullptr;
    QLabel* plav_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QGridLayout* table_ = nullptr;
    QVBoxLayout* indicators_ = nullptr;
    QLabel* bollaNum_ = nullptr;
    QLabel* numtazza_ = nullptr;
    QLabel* label53_ = nullptr;
    QLabel* costo_ = nullptr;
    QLabel* production_ = nullptr;
    QLabel* lavorPrec_ = nullptr;
    QScrollBar* speedBar_ = nullptr;
    QLabel* speedAlim_ = nullptr;
};

class TFrame1 : public ProductionFrame {
public:
    explicit TFrame1(QWidget* parent = nullptr);
    void Refresh(const AccountingFrameModel& model);
    // An empty place below the indicators, where the main window puts the bin traceability
    // (the list of bins waiting and being unloaded belongs with the accounting).
    QWidget* TraceabilityArea() const { return traceabilityArea_; }

private:
    QWidget* traceabilityArea_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    std::array<QLabel*, kDisplayedCalibres> nomeCal_{};
    std::array<QLabel*, kDisplayedCalibres> pesoCal_{};
    std::array<QLabel*, kDisplayedCalibres> totC_{};
    std::array<QLabel*, kDisplayedCalibres> totP_{};
    QLabel* lavorato_ = nullptr;
    QLabel* lavoratoP_ = nullptr;
    QLabel* pesato_ = nullptr;
    QLabel* pesatoP_ = nullptr;
    QLabel* nonPesato_ = nullptr;
    QLabel* nonPesatoP_ = nullptr;
    QLabel* totale_ = nullptr;
};

class TFrame2 : public ProductionFrame {
public:
    explicit TFrame2(QWidget* parent = nullptr);
    void Refresh(const WorkFrameModel& model);

private:
    std::array<QLabel*, kDisplayedCalibres> nomeCal_{};
    std::array<QLabel*, kDisplayedCalibres> pesoCal_{};
    std::array<QLabel*, kDisplayedCalibres> uscite_{};
    std::array<QLabel*, kDisplayedExits> totN_{};
    std::array<QLabel*, kDisplayedExits> totP_{};
    QLabel* totale_ = nullptr;
};

struct ProductionFrames {
    TFrame1* Accounting = nullptr;
    TFrame2* Work = nullptr;

    void Refresh(const ProductionDisplay& display) const;
};

// Puts TFrame1 into the page "Frame1" and TFrame2 into "Frame2" of the main window's frames,
// beside the logo, and routes the operator's actions on them to the display through the gate.
ProductionFrames InstallProductionFrames(QStackedWidget& frames, ProductionDisplay& display,
                                         EntryGate& gate);

}  // namespace ortavel
