// The two production frames of the main window, built in code: TFrame1 (accounting: weight per
// calibre) and TFrame2 (work: pieces per exit). Each widget carries its component's name as
// objectName. The frames only draw their model and report the operator's tab changes, heading
// clicks and speed-bar moves; ProductionDisplay decides what follows.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "supervision/production_display.h"

class QGridLayout;
class QLabel;
class QResizeEvent;
class QScrollBar;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace ortavel {

class EntryGate;

// What both frames have: the headings, the class tabs and the machine indicators.
//
// The frames are read from the machine, a metre or two away, so their figures are as large as
// the frame allows: every font follows the frame's size, and every field is as wide as the
// widest text its rule can write, so nothing moves as figures arrive.
class ProductionFrame : public QWidget {
public:
    // The operator chose a class tab.
    std::function<void(int tab)> TabChanged;
    // The operator clicked the other frame's heading (plav on TFrame1, pcont on TFrame2).
    std::function<void()> OtherFrameClicked;
    // The operator moved the feed-speed bar.
    std::function<void(int position)> SpeedBarMoved;

    // An empty place at the frame's top right, where the main window puts the customer's logo.
    QWidget* LogoArea() const { return logoArea_; }
    // Keeps the indicators wide enough for a text other parts write into Production or Costo.
    void ReserveIndicatorText(const std::string& widest);

protected:
    // How a text is drawn: its font and whether its width is its own or the field's widest.
    enum class Role {
        Figure,   // a production figure: fixed pitch, the frame's largest size
        Detail,   // a program's names, ranges and exits: fixed pitch, smaller
        Caption,  // a fixed text naming a row or a column
        Heading,  // the frames' headings
        Notice,   // an indicator's whole text, in the figures' size
    };

    // The accounting frame's own heading is pcont, the work frame's plav.
    ProductionFrame(const char* objectName, bool accounting, const WidestFieldTexts& widest);
    void RefreshIndicators(const FrameIndicators& model);
    // The grid the frame puts its own table into, below the headings.
    QGridLayout& Table() { return *table_; }
    // The column right of the table: the logo, the indicators, then what the frame adds.
    QVBoxLayout& RightColumn() { return *right_; }

    QLabel* Caption(QGridLayout& grid, const QString& text, int row, int column,
                    int columnSpan = 1);
    // A column heading: it never widens its column, the column's fields decide.
    QLabel* ColumnHeading(QGridLayout& grid, const QString& text, int row, int column);
    // A value field named after its component, sized for the widest text it can hold.
    QLabel* Value(QGridLayout& grid, const QString& name, Role role, const std::string& widest,
                  int row, int column, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    // The calibre rows both frames share: the row's number, the name and the weight range, in
    // the table's first three columns below its headings.
    void CalibreRows(std::array<QLabel*, kDisplayedCalibres>& names,
                     std::array<QLabel*, kDisplayedCalibres>& ranges);
    // An empty column between two groups of columns, as wide as a figure.
    void ColumnGap(QGridLayout& grid, int column);

    void resizeEvent(QResizeEvent* event) override;

private:
    struct Sized {
        QWidget* Widget;
        Role Kind;
        QStringList Widest;  // empty: the width its text or its column gives
    };

    void BuildHeadings(bool accounting);
    void BuildIndicators();
    QLabel* Indicator(const char* name, Role role, int row, int column, int columnSpan = 1);
    QWidget* Track(QWidget* widget, Role role, const QStringList& widest = {});
    // The largest figures with which the whole frame fits its size.
    void Fit();
    void Scale(int pixels);
    QSize Needed();

    WidestFieldTexts widest_;
    std::vector<Sized> sized_;
    std::vector<std::pair<QGridLayout*, int>> gaps_;
    int pixels_ = 0;
    int headingPixels_ = 0;
    QLabel* pcont_ = nullptr;
    QLabel* plav_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QGridLayout* table_ = nullptr;
    QVBoxLayout* right_ = nullptr;
    QWidget* logoArea_ = nullptr;
    QGridLayout* indicators_ = nullptr;
    QLabel* bollaNum_ = nullptr;
    QLabel* numtazza_ = nullptr;
    QLabel* label53_ = nullptr;
    QLabel* costo_ = nullptr;
    QLabel* production_ = nullptr;
    QLabel* lavorPrec_ = nullptr;
    QScrollBar* speedBar_ = nullptr;
    QLabel* speedAlimCaption_ = nullptr;
    QLabel* speedAlim_ = nullptr;
};

class TFrame1 : public ProductionFrame {
public:
    explicit TFrame1(const WidestFieldTexts& widest, QWidget* parent = nullptr);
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
    explicit TFrame2(const WidestFieldTexts& widest, QWidget* parent = nullptr);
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
    void ReserveIndicatorText(const std::string& widest) const;
};

// Puts TFrame1 into the page "Frame1" and TFrame2 into "Frame2" of the main window's frames,
// sized for the display's widest texts, and routes the operator's actions on them to the display
// through the gate.
ProductionFrames InstallProductionFrames(QStackedWidget& frames, ProductionDisplay& display,
                                         EntryGate& gate);

}  // namespace ortavel
