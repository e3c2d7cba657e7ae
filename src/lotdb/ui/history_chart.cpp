/*
 * A compact bar chart. The constructor builds one bar series with a category axis below and a
 * kilogram axis on the left, in smaller fonts. Draw replaces the bars, keeps every label text in
 * texts_ and sets the kilogram range. PlaceLabels then shows only every few labels, as many as the
 * width holds, and resizeEvent runs it again, because the number that fits changes with the width.
 */
#include "lotdb/ui/history_chart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QValueAxis>
#include <algorithm>

namespace ortavel {

namespace {

// The part of the chart's width the bars take, and the room around a label, in pixels.
constexpr double kPlotShare = 0.8;
constexpr int kLabelRoom = 8;

}  // namespace

HistoryChart::HistoryChart(const QString& objectName, QWidget* parent)
    : QChartView(parent),
      series_(new QBarSeries),
      labels_(new QCategoryAxis),
      kilograms_(new QValueAxis)
{
    setObjectName(objectName);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(2, 2, 2, 2));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QFont title = small;
    title.setBold(true);
    chart->setTitleFont(title);
    labels_->setLabelsFont(small);
    labels_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labels_->setGridLineVisible(false);
    kilograms_->setLabelsFont(small);
    kilograms_->setLabelFormat(QStringLiteral("%.0f"));
    kilograms_->setTitleText(QStringLiteral("kg"));
    kilograms_->setTitleFont(small);
    series_->setBarWidth(0.8);
    chart->addSeries(series_);
    chart->addAxis(labels_, Qt::AlignBottom);
    chart->addAxis(kilograms_, Qt::AlignLeft);
    series_->attachAxis(labels_);
    series_->attachAxis(kilograms_);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
}

void HistoryChart::Draw(const QString& title, const QStringList& labels,
                        const QList<qreal>& kilograms)
{
    chart()->setTitle(title);
    series_->clear();
    // clear() drops the previous bar set, so each Draw starts with a single new set.
    auto* bars = new QBarSet(QString());
    bars->append(kilograms);
    series_->append(bars);
    texts_ = labels;
    PlaceLabels();
    const qreal highest =
        kilograms.isEmpty() ? 0 : *std::max_element(kilograms.begin(), kilograms.end());
    // Whole kilograms on the axis: an empty chart still needs room for distinct labels.
    kilograms_->setRange(0, std::max<qreal>(highest, 10));
    // Rounds the range out to tick-friendly values.
    kilograms_->applyNiceNumbers();
}

void HistoryChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    PlaceLabels();
}

// The bars stand at 0, 1, 2...; a label sits under its bar, every so many bars as the width
// holds them whole.
void HistoryChart::PlaceLabels()
{
    // Removes the labels placed last time before the new spacing adds them again.
    for (const QString& shown : labels_->categoriesLabels()) {
        labels_->remove(shown);
    }
    const QFontMetrics metrics(labels_->labelsFont());
    int widest = 1;
    for (const QString& text : texts_) {
        widest = std::max(widest, metrics.horizontalAdvance(text) + kLabelRoom);
    }
    // Example: at 500 pixels wide the bars take 400; with the widest label at 50 pixels, fit is 8.
    // For 31 labels, every is (31+7)/8 = 4, so labels show at bars 0, 4, …, 28, which makes 8 of
    // them.
    const qsizetype fit =
        std::max<qsizetype>(1, static_cast<qsizetype>(width() * kPlotShare) / widest);
    const qsizetype every = std::max<qsizetype>(1, (texts_.size() + fit - 1) / fit);
    for (qsizetype at = 0; at < texts_.size(); at += every) {
        labels_->append(texts_[at], static_cast<qreal>(at));
    }
    // Half a bar of margin centres the bars under their labels; with no labels the range is still
    // -0.5 to 0.5.
    labels_->setRange(-0.5, static_cast<qreal>(std::max<qsizetype>(texts_.size(), 1)) - 0.5);
}

}  // namespace ortavel
