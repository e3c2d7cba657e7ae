#include "supervision/ui/production_frames.h"

#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "operator/entry_gate.h"
#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

// The heading of the other frame: a click on it switches frames.
class HeadingLabel : public QLabel {
public:
    std::function<void()> Clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && Clicked) {
            Clicked();
        }
        QLabel::mousePressEvent(event);
    }
};

constexpr int kExitsPerColumn = 15;

QString Numbered(const char* component, std::size_t index)
{
    return QString::fromLatin1(component) + QString::number(index + 1);
}

void SetText(QLabel* label, const std::string& text)
{
    label->setText(ToQString(text));
}

template <typename Labels, typename Texts>
void SetTexts(Labels& labels, const Texts& texts)
{
    for (std::size_t index = 0; index < labels.size(); ++index) {
        SetText(labels[index], texts[index]);
    }
}

QLabel* Caption(QGridLayout& grid, const QString& text, int row, int column, int columnSpan = 1)
{
    auto* label = new QLabel(text);
    grid.addWidget(label, row, column, 1, columnSpan);
    return label;
}

// A value field: fixed pitch, because its leading blanks line up the figures.
QLabel* Value(QGridLayout& grid, const QString& name, int row, int column,
              Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setAlignment(alignment);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid.addWidget(label, row, column);
    return label;
}

QLabel* Indicator(QVBoxLayout& column, const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    column.addWidget(label);
    return label;
}

// The calibre rows shared by both frames: row number, name and weight range. Gives the weight
// column's heading.
QLabel* AddCalibreRows(QGridLayout& grid, std::array<QLabel*, kDisplayedCalibres>& names,
                       std::array<QLabel*, kDisplayedCalibres>& ranges)
{
    Caption(grid, QStringLiteral("Calibro"), 0, 1);
    QLabel* heading = Caption(grid, QStringLiteral("Peso"), 0, 2);
    for (std::size_t index = 0; index < names.size(); ++index) {
        const int row = static_cast<int>(index) + 1;
        Caption(grid, QString::number(row), row, 0);
        names[index] =
            Value(grid, Numbered("NomeCal", index), row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ranges[index] = Value(grid, Numbered("PesoCal", index), row, 2);
    }
    return heading;
}

}  // namespace

// ---- Both frames ------------------------------------------------------------------------------

ProductionFrame::ProductionFrame(const char* objectName, bool accounting)
{
    setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(this);
    BuildHeadings(accounting);
    auto* headings = new QHBoxLayout;
    headings->addWidget(pcont_);
    headings->addWidget(plav_);
    headings->addStretch(1);
    layout->addLayout(headings);

    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    for (int tab = 0; tab < kDisplayedClasses; ++tab) {
        tabs_->addTab(QString());
    }
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (TabChanged) {
            TabChanged(tab);
        }
    });
    layout->addWidget(tabs_, 0, Qt::AlignLeft);

    auto* body = new QHBoxLayout;
    table_ = new QGridLayout;
    body->addLayout(table_);
    body->addSpacing(24);
    indicators_ = new QVBoxLayout;
    body->addLayout(indicators_);
    body->addStretch(1);
    layout->addLayout(body);
    layout->addStretch(1);

    bollaNum_ = Indicator(*indicators_, "BollaNum");
    numtazza_ = Indicator(*indicators_, "numtazza");
    label53_ = Indicator(*indicators_, "Label53");
    label53_->setText(QStringLiteral("Blocco Alimentazione"));
    label53_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    costo_ = Indicator(*indicators_, "Costo");
    production_ = Indicator(*indicators_, "Production");
    lavorPrec_ = Indicator(*indicators_, "LavorPrec");
    speedBar_ = new QScrollBar(Qt::Horizontal);
    speedBar_->setObjectName(QStringLiteral("ScrollBar2"));
    speedBar_->setRange(0, kSpeedBarMaximum);
    speedBar_->setMinimumWidth(200);
    connect(speedBar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (SpeedBarMoved) {
            SpeedBarMoved(position);
        }
    });
    indicators_->addWidget(speedBar_);
    speedAlim_ = Indicator(*indicators_, "SpeedAlim");
    indicators_->addStretch(1);
}

// Both headings sit on both frames: the frame's own one is bold, the other one switches.
void ProductionFrame::BuildHeadings(bool accounting)
{
    auto* pcont = new HeadingLabel;
    auto* plav = new HeadingLabel;
    pcont->setObjectName(QStringLiteral("pcont"));
    plav->setObjectName(QStringLiteral("plav"));
    HeadingLabel* own = accounting ? pcont : plav;
    HeadingLabel* other = accounting ? plav : pcont;
    QFont bold = own->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    own->setFont(bold);
    QFont link = other->font();
    link.setUnderline(true);
    link.setPointSize(link.pointSize() + 4);
    other->setFont(link);
    other->setCursor(Qt::PointingHandCursor);
    other->Clicked = [this] {
        if (OtherFrameClicked) {
            OtherFrameClicked();
        }
    };
    pcont_ = pcont;
    plav_ = plav;
}

void ProductionFrame::RefreshIndicators(const FrameIndicators& model)
{
    SetText(pcont_, model.pcont);
    SetText(plav_, model.plav);
    {
        const QSignalBlocker blocker(tabs_);
        for (std::size_t tab = 0; tab < model.TabControl1.Names.size(); ++tab) {
            tabs_->setTabText(static_cast<int>(tab), ToQString(model.TabControl1.Names[tab]));
        }
        tabs_->setCurrentIndex(model.TabControl1.Selected);
    }
    tabs_->setVisible(model.TabControl1.Visible);
    SetText(bollaNum_, model.BollaNum);
    SetText(numtazza_, model.numtazza);
    label53_->setVisible(model.Label53Visible);
    SetText(costo_, model.Costo);
    SetText(production_, model.Production);
    production_->setVisible(model.ProductionVisible);
    SetText(lavorPrec_, model.LavorPrec);
    {
        const QSignalBlocker blocker(speedBar_);
        speedBar_->setValue(model.ScrollBar2);
    }
    SetText(speedAlim_, model.SpeedAlim);
    speedBar_->setVisible(model.SpeedControlsVisible);
    speedAlim_->setVisible(model.SpeedControlsVisible);
}

// ---- TFrame1 ----------------------------------------------------------------------------------

TFrame1::TFrame1(QWidget* parent) : ProductionFrame("TFrame1", true)
{
    setParent(parent);
    QGridLayout& grid = Table();
    label2_ = AddCalibreRows(grid, nomeCal_, pesoCal_);
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_ = Caption(grid, QString(), 0, 3);
    label3_->setObjectName(QStringLiteral("Label3"));
    Caption(grid, QStringLiteral("%"), 0, 4);
    for (std::size_t index = 0; index < totC_.size(); ++index) {
        const int row = static_cast<int>(index) + 1;
        totC_[index] = Value(grid, Numbered("TotC", index), row, 3);
        totP_[index] = Value(grid, Numbered("TotP", index), row, 4);
    }
    struct TotalsRow {
        const char* Caption;
        const char* Value;
        const char* Share;
        QLabel** ValueLabel;
        QLabel** ShareLabel;
    };
    const TotalsRow rows[] = {
        {"Lavorato", "Lavorato", "LavoratoP", &lavorato_, &lavoratoP_},
        {"Scarto Banchi", "Pesato", "PesatoP", &pesato_, &pesatoP_},
        {"Scarto Selezione", "NonPesato", "NonPesatoP", &nonPesato_, &nonPesatoP_},
        {"TOTALE", "Totale", nullptr, &totale_, nullptr},
    };
    int row = kDisplayedCalibres + 1;
    for (const TotalsRow& totals : rows) {
        Caption(grid, QString::fromLatin1(totals.Caption), row, 0, 3);
        *totals.ValueLabel = Value(grid, QString::fromLatin1(totals.Value), row, 3);
        if (totals.Share != nullptr) {
            *totals.ShareLabel = Value(grid, QString::fromLatin1(totals.Share), row, 4);
        }
        ++row;
    }
    traceabilityArea_ = new QWidget;
    traceabilityArea_->setObjectName(QStringLiteral("TraceabilityArea"));
    // Before the stretch that closes the column.
    Indicators().insertWidget(Indicators().count() - 1, traceabilityArea_);
}

void TFrame1::Refresh(const AccountingFrameModel& model)
{
    RefreshIndicators(model);
    SetText(label2_, model.Label2);
    SetText(label3_, model.Label3);
    SetTexts(nomeCal_, model.NomeCal);
    SetTexts(pesoCal_, model.PesoCal);
    SetTexts(totC_, model.TotC);
    SetTexts(totP_, model.TotP);
    SetText(lavorato_, model.Lavorato);
    SetText(lavoratoP_, model.LavoratoP);
    SetText(pesato_, model.Pesato);
    SetText(pesatoP_, model.PesatoP);
    SetText(nonPesato_, model.NonPesato);
    SetText(nonPesatoP_, model.NonPesatoP);
    SetText(totale_, model.Totale);
}

// ---- TFrame2 ----------------------------------------------------------------------------------

TFrame2::TFrame2(QWidget* parent) : ProductionFrame("TFrame2", false)
{
    setParent(parent);
    QGridLayout& grid = Table();
    AddCalibreRows(grid, nomeCal_, pesoCal_);
    Caption(grid, QStringLiteral("Uscite"), 0, 3);
    for (std::size_t index = 0; index < uscite_.size(); ++index) {
        uscite_[index] = Value(grid, Numbered("Uscite", index), static_cast<int>(index) + 1, 3,
                               Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The thirty exits in two columns of fifteen, right of the calibres.
    constexpr int kFirstExitColumn = 5;
    grid.setColumnMinimumWidth(kFirstExitColumn - 1, 24);
    for (std::size_t index = 0; index < totN_.size(); ++index) {
        const int row = static_cast<int>(index) % kExitsPerColumn + 1;
        const int column = kFirstExitColumn + static_cast<int>(index) / kExitsPerColumn * 3;
        Caption(grid, QString::number(index + 1), row, column);
        totN_[index] = Value(grid, Numbered("TotN", index), row, column + 1);
        totP_[index] = Value(grid, Numbered("TotP", index), row, column + 2);
    }
    Caption(grid, QStringLiteral("TOTALE"), kExitsPerColumn + 1, kFirstExitColumn + 3, 2);
    totale_ = Value(grid, QStringLiteral("Totale"), kExitsPerColumn + 1, kFirstExitColumn + 5);
}

void TFrame2::Refresh(const WorkFrameModel& model)
{
    RefreshIndicators(model);
    SetTexts(nomeCal_, model.NomeCal);
    SetTexts(pesoCal_, model.PesoCal);
    SetTexts(uscite_, model.Uscite);
    SetTexts(totN_, model.TotN);
    SetTexts(totP_, model.TotP);
    SetText(totale_, model.Totale);
}

// ---- Installing -------------------------------------------------------------------------------

void ProductionFrames::Refresh(const ProductionDisplay& display) const
{
    Accounting->Refresh(display.Accounting());
    Work->Refresh(display.Work());
}

namespace {

// The frame goes to the left of the page's logo, over the page's whole height.
void PlaceInPage(QStackedWidget& frames, const char* pageName, QWidget& frame)
{
    auto* page = frames.findChild<QWidget*>(QString::fromLatin1(pageName));
    auto* grid = page != nullptr ? qobject_cast<QGridLayout*>(page->layout()) : nullptr;
    if (grid == nullptr) {
        throw std::logic_error(std::string("the main window has no frame page ") + pageName);
    }
    grid->addWidget(&frame, 0, 0, 2, 1);
}

// Each action enters through the gate, as every entry point from the event loop does.
void Connect(ProductionFrame& frame, ProductionDisplay& display, EntryGate& gate,
             std::function<void(int)> selectTab, std::function<void()> switchFrame)
{
    frame.TabChanged = [&gate, selectTab](int tab) {
        gate.Run([selectTab, tab] { selectTab(tab); });
    };
    frame.OtherFrameClicked = [&gate, switchFrame] { gate.Run(switchFrame); };
    frame.SpeedBarMoved = [&gate, &display](int position) {
        gate.Run([&display, position] { display.SpeedBarMoved(position); });
    };
}

}  // namespace

ProductionFrames InstallProductionFrames(QStackedWidget& frames, ProductionDisplay& display,
                                         EntryGate& gate)
{
    ProductionFrames installed{new TFrame1, new TFrame2};
    PlaceInPage(frames, "Frame1", *installed.Accounting);
    PlaceInPage(frames, "Frame2", *installed.Work);
    Connect(
        *installed.Accounting, display, gate,
        [&display](int tab) { display.SelectAccountingTab(tab); },
        [&display] { display.ShowWorkFrame(); });
    Connect(
        *installed.Work, display, gate, [&display](int tab) { display.SelectWorkTab(tab); },
        [&display] { display.ShowAccountingFrame(); });
    installed.Refresh(display);
    return installed;
}

}  // namespace ortavel
