/*
 * Builds the two production frames shown in the main window's stacked pages: the accounting frame
 * with calibre weights, shares and totals, and the work frame with calibres, exits and pieces. The
 * shared base lays out the headings, the tab bar, the table and the indicator column, and
 * registers each widget with a role. Fit then picks one pixel size that fills the frame, and Scale
 * applies it to every registered widget. Refresh copies model texts in with signals blocked, and
 * InstallProductionFrames places both frames and routes their clicks, tab changes and speed bar
 * moves through the entry gate to the display.
 */
#include "supervision/ui/production_frames.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "operator/entry_gate.h"
#include "operator/ui/fixed_pitch_font.h"
#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

// The heading of the other frame: a click on it switches frames.
// A frame's heading, bold in its own frame and a link in the other: as wide as the bold text
// in both, so the headings stay in place when the frames switch.
class HeadingLabel : public QLabel {
public:
    std::function<void()> Clicked;

    // Both hints are widened to the bold text's width, so a heading does not change size when it
    // turns bold or plain.
    QSize sizeHint() const override { return AsWideAsBold(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return AsWideAsBold(QLabel::minimumSizeHint()); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && Clicked) {
            Clicked();
        }
        // The press still goes on to QLabel after the callback, so the label's default handling is
        // kept.
        QLabel::mousePressEvent(event);
    }

private:
    QSize AsWideAsBold(QSize hint) const
    {
        QFont bold = font();
        bold.setBold(true);
        // The width counts the text in bold plus margin and frame on both sides; the larger of
        // this and Qt's own hint is kept.
        const int width = QFontMetrics(bold).horizontalAdvance(text()) +
                          2 * (margin() + frameWidth());
        hint.setWidth(std::max(hint.width(), width));
        return hint;
    }
};

constexpr int kExitsPerColumn = 15;
// The figures' pixel size: never so small that nothing is readable, never larger than a panel
// of the machine needs. Two sizes measured at start give the frame's growth with its figures.
constexpr int kSmallestPixels = 9;
constexpr int kLargestPixels = 72;
constexpr int kFirstMeasure = 12;
constexpr int kSecondMeasure = 24;
// The headings' text is a twenty-sixth of the frame's height: both frames have the same size,
// so a heading has the same size and place in both, whatever figures each frame holds.
constexpr int kHeadingShare = 26;
// A frame shrinks freely: its fonts follow, so the window never outgrows a small screen.
constexpr QSize kSmallestFrame(320, 240);

QString Numbered(const char* component, std::size_t index)
{
    // Names count from one: index 0 with "NomeCal" gives "NomeCal1".
    return QString::fromLatin1(component) + QString::number(index + 1);
}

void SetText(QLabel* label, const std::string& text)
{
    label->setText(ToQString(text));
}

template <typename Labels, typename Texts>
void SetTexts(Labels& labels, const Texts& texts)
{
    // The loop runs over the labels, so each texts array must hold at least as many entries as
    // there are labels.
    for (std::size_t index = 0; index < labels.size(); ++index) {
        SetText(labels[index], texts[index]);
    }
}

// Shows or hides; true when that changed what the frame holds.
bool ShowIf(QWidget* widget, bool visible)
{
    // A hidden widget asked to show, or a shown one asked to hide, counts as a change; a widget
    // already in the wanted state does not.
    const bool changed = widget->isHidden() == visible;
    widget->setVisible(visible);
    return changed;
}

bool FitsIn(const QSize& needed, const QSize& room)
{
    return needed.width() <= room.width() && needed.height() <= room.height();
}

}  // namespace

// ---- Both frames ------------------------------------------------------------------------------

ProductionFrame::ProductionFrame(const char* objectName, bool accounting,
                                 const WidestFieldTexts& widest)
    : widest_(widest)
{
    setObjectName(QString::fromLatin1(objectName));
    setMinimumSize(kSmallestFrame);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    BuildHeadings(accounting);
    auto* headings = new QHBoxLayout;
    headings->addWidget(pcont_);
    headings->addWidget(plav_);
    headings->addStretch(1);
    left->addLayout(headings);

    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    Track(tabs_, Role::Caption);
    // The tabs start with no text; RefreshIndicators fills in their names from the model.
    for (int tab = 0; tab < kDisplayedClasses; ++tab) {
        tabs_->addTab(QString());
    }
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        // The callback stays empty until InstallProductionFrames connects it, so a tab change
        // before then is dropped.
        if (TabChanged) {
            TabChanged(tab);
        }
    });
    left->addWidget(tabs_, 0, Qt::AlignLeft);
    // The table keeps its own width: a wider tab bar above it never spreads its columns.
    table_ = new QGridLayout;
    auto* tableRow = new QHBoxLayout;
    tableRow->addLayout(table_);
    tableRow->addStretch(1);
    left->addLayout(tableRow);
    left->addStretch(1);
    layout->addLayout(left);
    layout->addStretch(1);

    right_ = new QVBoxLayout;
    logoArea_ = new QWidget;
    logoArea_->setObjectName(QStringLiteral("LogoArea"));
    right_->addWidget(logoArea_);
    indicators_ = new QGridLayout;
    indicators_->setColumnStretch(1, 1);
    right_->addLayout(indicators_);
    BuildIndicators();
    right_->addStretch(1);
    layout->addLayout(right_);
}

// Both headings sit on both frames: the frame's own one is bold, the other one switches.
void ProductionFrame::BuildHeadings(bool accounting)
{
    auto* pcont = new HeadingLabel;
    auto* plav = new HeadingLabel;
    pcont->setObjectName(QStringLiteral("pcont"));
    plav->setObjectName(QStringLiteral("plav"));
    Track(pcont, Role::Heading);
    Track(plav, Role::Heading);
    // The accounting frame owns pcont and the work frame owns plav; only the other one gets a
    // click handler.
    HeadingLabel* own = accounting ? pcont : plav;
    HeadingLabel* other = accounting ? plav : pcont;
    QFont bold = own->font();
    bold.setBold(true);
    own->setFont(bold);
    QFont link = other->font();
    link.setUnderline(true);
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

// The indicators under the logo: the note and the cup with a caption each, the feed-block
// warning (its place kept while hidden, so nothing below it jumps), the hourly production and
// cost, and the feed speed.
void ProductionFrame::BuildIndicators()
{
    Caption(*indicators_, QStringLiteral("Bolla"), 0, 0);
    bollaNum_ = Indicator("BollaNum", Role::Figure, 0, 1);
    Caption(*indicators_, QStringLiteral("Tazza"), 1, 0);
    numtazza_ = Indicator("numtazza", Role::Figure, 1, 1);
    label53_ = Indicator("Label53", Role::Notice, 2, 0, 2);
    label53_->setText(QStringLiteral("Blocco Alimentazione"));
    label53_->setStyleSheet(QStringLiteral("color: red;"));
    QFont bold = label53_->font();
    bold.setBold(true);
    label53_->setFont(bold);
    // With size retained, showing or hiding the warning leaves the layout alone, so
    // RefreshIndicators does not refit for it.
    QSizePolicy kept = label53_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    label53_->setSizePolicy(kept);
    production_ = Indicator("Production", Role::Notice, 3, 0, 2);
    costo_ = Indicator("Costo", Role::Notice, 4, 0, 2);
    lavorPrec_ = Indicator("LavorPrec", Role::Notice, 5, 0, 2);
    speedAlimCaption_ = Caption(*indicators_, QStringLiteral("Alimentazione"), 6, 0);
    speedAlim_ = Value(*indicators_, QStringLiteral("SpeedAlim"), Role::Figure, widest_.Speed, 6, 1,
                       Qt::AlignLeft | Qt::AlignVCenter);
    speedBar_ = new QScrollBar(Qt::Horizontal);
    speedBar_->setObjectName(QStringLiteral("ScrollBar2"));
    speedBar_->setRange(0, kSpeedBarMaximum);
    // Ignored horizontally, the bar takes whatever width its two columns have and never widens
    // them.
    speedBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Track(speedBar_, Role::Figure);
    connect(speedBar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (SpeedBarMoved) {
            SpeedBarMoved(position);
        }
    });
    indicators_->addWidget(speedBar_, 7, 0, 1, 2);
}

// An indicator whose text another part writes: it takes the width the column has, so its text
// never moves the column; Production and Costo keep room for their widest texts.
QLabel* ProductionFrame::Indicator(const char* name, Role role, int row, int column, int columnSpan)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // An ignored horizontal policy means a longer text never widens the column;
    // ReserveIndicatorText is what gives Production and Costo their room.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (role == Role::Figure) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(0);
    }
    Track(label, role);
    indicators_->addWidget(label, row, column, 1, columnSpan);
    return label;
}

void ProductionFrame::ReserveIndicatorText(const std::string& widest)
{
    for (Sized& sized : sized_) {
        // The text is appended, so every reserved text counts and the widest one sets the label's
        // width.
        if (sized.Widget == production_ || sized.Widget == costo_) {
            sized.Widest.append(ToQString(widest));
        }
    }
    // Setting pixels_ to zero makes the next Scale run even at an unchanged size, so the new
    // widest text is measured.
    pixels_ = 0;
    Fit();
}

QWidget* ProductionFrame::Track(QWidget* widget, Role role, const QStringList& widest)
{
    // Figures and details use the fixed pitch font; captions, headings and notices keep the
    // frame's font.
    const bool fixedPitch = role == Role::Figure || role == Role::Detail;
    widget->setFont(fixedPitch ? FixedPitchFont() : font());
    // Every tracked widget is resized by Scale at each new size, in the order it was registered.
    sized_.push_back({widget, role, widest});
    return widget;
}

QLabel* ProductionFrame::Caption(QGridLayout& grid, const QString& text, int row, int column,
                                 int columnSpan)
{
    auto* label = new QLabel(text);
    Track(label, Role::Caption);
    grid.addWidget(label, row, column, 1, columnSpan);
    return label;
}

QLabel* ProductionFrame::ColumnHeading(QGridLayout& grid, const QString& text, int row, int column)
{
    QLabel* label = Caption(grid, text, row, column);
    // Like the indicators, a column heading does not widen its column; the values below it set the
    // width.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Figures and details are fixed pitch, because their leading blanks line up the figures.
QLabel* ProductionFrame::Value(QGridLayout& grid, const QString& name, Role role,
                               const std::string& widest, int row, int column,
                               Qt::Alignment alignment)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAlignment(alignment);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(0);
    Track(label, role, {ToQString(widest)});
    grid.addWidget(label, row, column);
    return label;
}

void ProductionFrame::CalibreRows(std::array<QLabel*, kDisplayedCalibres>& names,
                                  std::array<QLabel*, kDisplayedCalibres>& ranges)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        // Row 0 holds the column headings, so calibre rows start at 1, and the caption shows that
        // row number.
        const int row = static_cast<int>(index) + 1;
        Caption(*table_, QString::number(row), row, 0);
        names[index] = Value(*table_, Numbered("NomeCal", index), Role::Detail, widest_.CalibreName,
                             row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ranges[index] =
            Value(*table_, Numbered("PesoCal", index), Role::Detail, widest_.Range, row, 2);
    }
}

void ProductionFrame::ColumnGap(QGridLayout& grid, int column)
{
    gaps_.emplace_back(&grid, column);
}

void ProductionFrame::resizeEvent(QResizeEvent* event)
{
    // The base handling runs first, so size() already holds the new size when Fit measures.
    QWidget::resizeEvent(event);
    Fit();
}

void ProductionFrame::Fit()
{
    const QSize room = size();
    // The heading size follows the frame height alone: a height of 520 gives 520 / 26 = 20 pixels,
    // kept between 9 and 72.
    headingPixels_ = std::clamp(room.height() / kHeadingShare, kSmallestPixels, kLargestPixels);
    Scale(kFirstMeasure);
    const QSize first = Needed();
    Scale(kSecondMeasure);
    const QSize second = Needed();
    // What the frame needs grows in a straight line with its figures (the logo and the
    // traceability keep their size), so two measures give the size that fills the frame.
    const auto largest = [](int available, int atFirst, int atSecond) {
        // A dimension that does not grow between the two measures sets no limit, so it allows the
        // largest size.
        if (atSecond <= atFirst) {
            return static_cast<double>(kLargestPixels);
        }
        // For example, with a room width of 800, a width of 400 at 12 pixels and 600 at 24, the
        // size is 12 + 400 × 12 / 200 = 36; the smaller of the width and height results is used.
        return kFirstMeasure + static_cast<double>(available - atFirst) *
                                   (kSecondMeasure - kFirstMeasure) / (atSecond - atFirst);
    };
    int pixels = std::clamp(
        static_cast<int>(std::min(largest(room.width(), first.width(), second.width()),
                                  largest(room.height(), first.height(), second.height()))),
        kSmallestPixels, kLargestPixels);
    Scale(pixels);
    // The estimate may miss by a few pixels, so the size steps down until the layout fits the room
    // or reaches the smallest size.
    while (pixels > kSmallestPixels && !FitsIn(Needed(), room)) {
        Scale(--pixels);
    }
    // It then tries one pixel larger at a time and goes back to the last size that fit, so the
    // figures end at the largest size that still fits.
    while (pixels < kLargestPixels) {
        Scale(pixels + 1);
        if (!FitsIn(Needed(), room)) {
            Scale(pixels);
            break;
        }
        ++pixels;
    }
}

// Every font at its role's size, every field as wide as its widest text and as high as its
// font, the spacing in step with the figures.
void ProductionFrame::Scale(int pixels)
{
    // A size already applied is skipped, so the repeated calls in Fit only cost the measuring.
    if (pixels == pixels_) {
        return;
    }
    pixels_ = pixels;
    // Details and captions run at three quarters of the figures: 24 gives 18, while 9 stays 9
    // because of the floor.
    const int small = std::max(kSmallestPixels, pixels * 3 / 4);
    for (const Sized& sized : sized_) {
        QFont font = sized.Widget->font();
        switch (sized.Kind) {
            case Role::Figure:
            case Role::Notice:
                font.setPixelSize(pixels);
                break;
            case Role::Detail:
            case Role::Caption:
                font.setPixelSize(small);
                break;
            case Role::Heading:
                font.setPixelSize(headingPixels_);
                break;
        }
        sized.Widget->setFont(font);
        const QFontMetrics metrics(font);
        if (auto* bar = qobject_cast<QScrollBar*>(sized.Widget)) {
            bar->setFixedHeight(metrics.height());
        }
        auto* label = qobject_cast<QLabel*>(sized.Widget);
        if (label == nullptr) {
            continue;
        }
        // Only framed labels get a margin, an eighth of the size but at least 1: at 24 pixels it
        // is 3, and the border adds both sides of frame and margin.
        const int margin = label->frameWidth() > 0 ? std::max(1, pixels / 8) : 0;
        const int border = 2 * (label->frameWidth() + margin);
        label->setMargin(margin);
        if (!sized.Widest.isEmpty()) {
            int widest = 0;
            for (const QString& text : sized.Widest) {
                widest = std::max(widest, metrics.horizontalAdvance(text));
            }
            // The width comes from the widest reserved text, so changing values never make a field
            // wider or narrower.
            label->setFixedWidth(widest + border);
        }
        // Empty or filled, a row keeps its height.
        label->setFixedHeight(metrics.height() + border);
    }
    // Spacing is a quarter of the size, at least 2: at 24 pixels rows are 6 apart and columns 12.
    const int spacing = std::max(2, pixels / 4);
    for (QGridLayout* grid : {table_, indicators_}) {
        grid->setHorizontalSpacing(spacing * 2);
        grid->setVerticalSpacing(spacing);
    }
    for (const auto& [grid, column] : gaps_) {
        // Each gap column registered with ColumnGap is as wide as one figure's pixel size.
        grid->setColumnMinimumWidth(column, pixels);
    }
    right_->setSpacing(spacing * 2);
}

QSize ProductionFrame::Needed()
{
    // The layout is invalidated and activated again so its minimum size reflects the fonts and
    // fixed sizes just set.
    layout()->invalidate();
    layout()->activate();
    return layout()->minimumSize();
}

void ProductionFrame::RefreshIndicators(const FrameIndicators& model)
{
    SetText(pcont_, model.pcont);
    SetText(plav_, model.plav);
    {
        // With signals blocked, setting the tabs from the model does not fire TabChanged and send
        // the same choice back through the gate.
        const QSignalBlocker blocker(tabs_);
        for (std::size_t tab = 0; tab < model.TabControl1.Names.size(); ++tab) {
            tabs_->setTabText(static_cast<int>(tab), ToQString(model.TabControl1.Names[tab]));
        }
        tabs_->setCurrentIndex(model.TabControl1.Selected);
    }
    SetText(bollaNum_, model.BollaNum);
    SetText(numtazza_, model.numtazza);
    label53_->setVisible(model.Label53Visible);
    SetText(costo_, model.Costo);
    SetText(production_, model.Production);
    SetText(lavorPrec_, model.LavorPrec);
    {
        // Blocked likewise, so moving the bar to the model's position is not reported as an
        // operator move.
        const QSignalBlocker blocker(speedBar_);
        speedBar_->setValue(model.ScrollBar2);
    }
    SetText(speedAlim_, model.SpeedAlim);
    // What the settings show or hide changes the room the rest has.
    bool changed = ShowIf(tabs_, model.TabControl1.Visible);
    // ShowIf comes first in each or, so it runs for every widget even when an earlier one already
    // changed.
    changed = ShowIf(production_, model.ProductionVisible) || changed;
    for (QWidget* speed : {static_cast<QWidget*>(speedBar_), static_cast<QWidget*>(speedAlim_),
                           static_cast<QWidget*>(speedAlimCaption_)}) {
        changed = ShowIf(speed, model.SpeedControlsVisible) || changed;
    }
    // Fit runs only when a widget's visibility changed, not on every refresh.
    if (changed) {
        Fit();
    }
}

// ---- TFrame1 ----------------------------------------------------------------------------------

TFrame1::TFrame1(const WidestFieldTexts& widest, QWidget* parent)
    : ProductionFrame("TFrame1", true, widest)
{
    setParent(parent);
    QGridLayout& grid = Table();
    label2_ = ColumnHeading(grid, QStringLiteral("Peso"), 0, 2);
    label2_->setObjectName(QStringLiteral("Label2"));
    ColumnHeading(grid, QStringLiteral("Calibro"), 0, 1);
    // The heading starts empty; Refresh writes its text from the model's Label3.
    label3_ = ColumnHeading(grid, QString(), 0, 3);
    label3_->setObjectName(QStringLiteral("Label3"));
    ColumnHeading(grid, QStringLiteral("%"), 0, 4);
    CalibreRows(nomeCal_, pesoCal_);
    for (std::size_t index = 0; index < totC_.size(); ++index) {
        const int row = static_cast<int>(index) + 1;
        totC_[index] = Value(grid, Numbered("TotC", index), Role::Figure, widest.Weight, row, 3);
        totP_[index] = Value(grid, Numbered("TotP", index), Role::Figure, widest.Share, row, 4);
    }
    struct TotalsRow {
        const char* Caption;
        const char* Value;
        const char* Share;
        QLabel** ValueLabel;
        QLabel** ShareLabel;
    };
    // TOTALE has no share column, so its share name and label pointer are null and no share field
    // is made for it.
    const TotalsRow rows[] = {
        {"Lavorato", "Lavorato", "LavoratoP", &lavorato_, &lavoratoP_},
        {"Scarto Banchi", "Pesato", "PesatoP", &pesato_, &pesatoP_},
        {"Scarto Selezione", "NonPesato", "NonPesatoP", &nonPesato_, &nonPesatoP_},
        {"TOTALE", "Totale", nullptr, &totale_, nullptr},
    };
    // The totals rows come right after the calibre rows, which fill rows 1 to kDisplayedCalibres.
    int row = kDisplayedCalibres + 1;
    for (const TotalsRow& totals : rows) {
        // The caption spans columns 0 to 2, across the row number, calibre and weight columns.
        Caption(grid, QString::fromLatin1(totals.Caption), row, 0, 3);
        *totals.ValueLabel =
            Value(grid, QString::fromLatin1(totals.Value), Role::Figure, widest.Weight, row, 3);
        if (totals.Share != nullptr) {
            *totals.ShareLabel =
                Value(grid, QString::fromLatin1(totals.Share), Role::Figure, widest.Share, row, 4);
        }
        ++row;
    }
    traceabilityArea_ = new QWidget;
    traceabilityArea_->setObjectName(QStringLiteral("TraceabilityArea"));
    // Before the stretch that closes the column.
    RightColumn().insertWidget(RightColumn().count() - 1, traceabilityArea_);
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

TFrame2::TFrame2(const WidestFieldTexts& widest, QWidget* parent)
    : ProductionFrame("TFrame2", false, widest)
{
    setParent(parent);
    QGridLayout& grid = Table();
    ColumnHeading(grid, QStringLiteral("Calibro"), 0, 1);
    ColumnHeading(grid, QStringLiteral("Peso"), 0, 2);
    ColumnHeading(grid, QStringLiteral("Uscite"), 0, 3);
    CalibreRows(nomeCal_, pesoCal_);
    for (std::size_t index = 0; index < uscite_.size(); ++index) {
        const int row = static_cast<int>(index) + 1;
        uscite_[index] = Value(grid, Numbered("Uscite", index), Role::Detail, widest.Exits, row, 3,
                               Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The thirty exits in two columns of fifteen, right of the calibres, each with its number,
    // its pieces and their share.
    constexpr int kFirstExitColumn = 5;
    constexpr int kExitColumns = 3;
    for (int block = 0; block < kDisplayedExits / kExitsPerColumn; ++block) {
        // Each block takes three columns plus a gap: block 0 starts at column 5 and block 1 at
        // column 9.
        const int column = kFirstExitColumn + block * (kExitColumns + 1);
        // The column just before each block is a gap that Scale keeps one figure's pixel size
        // wide.
        ColumnGap(grid, column - 1);
        Caption(grid, QStringLiteral("Uscita"), 0, column);
        ColumnHeading(grid, QStringLiteral("Pezzi"), 0, column + 1);
        ColumnHeading(grid, QStringLiteral("%"), 0, column + 2);
    }
    for (std::size_t index = 0; index < totN_.size(); ++index) {
        // Exits fill a block down, then move on to the next one: index 16 lands on row 2 of the
        // block starting at column 9.
        const int row = static_cast<int>(index) % kExitsPerColumn + 1;
        const int column =
            kFirstExitColumn + static_cast<int>(index) / kExitsPerColumn * (kExitColumns + 1);
        Caption(grid, QString::number(index + 1), row, column)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totN_[index] =
            Value(grid, Numbered("TotN", index), Role::Figure, widest.Pieces, row, column + 1);
        totP_[index] =
            Value(grid, Numbered("TotP", index), Role::Figure, widest.Share, row, column + 2);
    }
    // The total goes on the row under the exits, in the block that starts at column 9, with its
    // value one column to the right.
    const int lastBlock = kFirstExitColumn + kExitColumns + 1;
    Caption(grid, QStringLiteral("TOTALE"), kExitsPerColumn + 1, lastBlock)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totale_ = Value(grid, QStringLiteral("Totale"), Role::Figure, widest.TotalPieces,
                    kExitsPerColumn + 1, lastBlock + 1);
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

void ProductionFrames::ReserveIndicatorText(const std::string& widest) const
{
    Accounting->ReserveIndicatorText(widest);
    Work->ReserveIndicatorText(widest);
}

namespace {

// The frame takes the whole page; the page's logo goes into the frame's logo area.
void PlaceInPage(QStackedWidget& frames, const char* pageName, QWidget& frame)
{
    // The page is found by object name among the stack's descendants; it must already have a grid
    // layout, or installation stops with a logic_error.
    auto* page = frames.findChild<QWidget*>(QString::fromLatin1(pageName));
    auto* grid = page != nullptr ? qobject_cast<QGridLayout*>(page->layout()) : nullptr;
    if (grid == nullptr) {
        throw std::logic_error(std::string("the main window has no frame page ") + pageName);
    }
    // Adding the frame to the page's grid reparents it to that page.
    grid->addWidget(&frame, 0, 0);
}

// Each action enters through the gate, as every entry point from the event loop does.
void Connect(ProductionFrame& frame, ProductionDisplay& display, EntryGate& gate,
             std::function<void(int)> selectTab, std::function<void()> switchFrame)
{
    frame.TabChanged = [&gate, selectTab](int tab) {
        gate.Run([selectTab, tab] { selectTab(tab); });
    };
    frame.OtherFrameClicked = [&gate, switchFrame] { gate.Run(switchFrame); };
    // The display is captured by reference, so it must outlive both frames.
    frame.SpeedBarMoved = [&gate, &display](int position) {
        gate.Run([&display, position] { display.SpeedBarMoved(position); });
    };
}

}  // namespace

ProductionFrames InstallProductionFrames(QStackedWidget& frames, ProductionDisplay& display,
                                         EntryGate& gate)
{
    // The widest texts are read once at install; after that only ReserveIndicatorText adds to
    // them.
    const WidestFieldTexts widest = display.WidestTexts();
    ProductionFrames installed{new TFrame1(widest), new TFrame2(widest)};
    PlaceInPage(frames, "Frame1", *installed.Accounting);
    PlaceInPage(frames, "Frame2", *installed.Work);
    Connect(
        *installed.Accounting, display, gate,
        [&display](int tab) { display.SelectAccountingTab(tab); },
        [&display] { display.ShowWorkFrame(); });
    Connect(
        *installed.Work, display, gate, [&display](int tab) { display.SelectWorkTab(tab); },
        [&display] { display.ShowAccountingFrame(); });
    // Both frames show the display's current state before the first pass refreshes them.
    installed.Refresh(display);
    return installed;
}

}  // namespace ortavel
