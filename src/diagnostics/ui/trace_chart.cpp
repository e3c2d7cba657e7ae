/*
 * Draws the oscilloscope's two traces as line series over a position axis and a level axis. The
 * series, the axes and two point lists are made once, in the constructor. Draw only rewrites the y
 * of each point from the model and replaces each series' points in one call. It then resets the
 * level axis' range and its grid step.
 */
#include "diagnostics/ui/trace_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

constexpr int kLabelStep = 5;
// At most this many grid lines across the level axis.
constexpr double kLevelLines = 12;

QLineSeries* MakeSeries(const QString& name, Qt::GlobalColor colour)
{
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPen(QPen(colour, 2));
    return series;
}

// Every point's x is its position; only the y values change from one trace to the next.
QList<QPointF> Positions()
{
    QList<QPointF> points;
    points.reserve(kTraceSamples + 1);
    for (int position = 0; position <= kTraceSamples; ++position) {
        points.append(QPointF(position, 0));
    }
    return points;
}

// Reads one value per point, kTraceSamples + 1 in all, from the trace; the x values stay as
// Positions made them.
void Fill(QList<QPointF>& points, const TraceSeries& values)
{
    for (qsizetype point = 0; point < points.size(); ++point) {
        points[point].setY(values[static_cast<std::size_t>(point)]);
    }
}

// A round step for the level axis' grid: 1, 2, 5, 10, 20, 50 ... whichever first keeps the
// lines few enough to read, whatever the weight multiplier or the zoom makes of the range.
double LevelStep(double span)
{
    // The factors cycle 2, 2.5, 2, starting from a step of 1. For a span of 300, steps of 1, 2, 5,
    // 10 and 20 give 300, 150, 60, 30 and 15 lines, too many, while 50 gives 6, so the step is 50.
    // A span of 12 or less, zero or negative included, keeps the step at 1.
    double step = 1;
    for (int grown = 0; span / step > kLevelLines; ++grown) {
        step *= grown % 3 == 1 ? 2.5 : 2;
    }
    return step;
}

}  // namespace

TraceChart::TraceChart(QWidget* parent)
    : QChartView(parent),
      inside_(MakeSeries(QStringLiteral("Finestra"), Qt::darkGreen)),
      outside_(MakeSeries(QStringLiteral("Fuori finestra"), Qt::red)),
      level_(new QValueAxis),
      insidePoints_(Positions()),
      outsidePoints_(Positions())
{
    setObjectName(QStringLiteral("Grafico"));
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->addSeries(outside_);
    chart->addSeries(inside_);

    auto* positions = new QCategoryAxis;
    positions->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    positions->setRange(0, kTraceSamples);
    positions->setTruncateLabels(false);
    // Labels sit at every kLabelStep-th position, from kLabelStep up; position 0 has none.
    for (int position = kLabelStep; position <= kTraceSamples; position += kLabelStep) {
        positions->append(ToQString(PositionLabel(position)), position);
    }
    positions->setTitleText(QStringLiteral("Posizione"));
    chart->addAxis(positions, Qt::AlignBottom);

    level_->setLabelFormat(QStringLiteral("%.0f"));
    // Dynamic ticks anchored at 0 put grid lines at the multiples of the interval Draw sets.
    level_->setTickType(QValueAxis::TicksDynamic);
    level_->setTickAnchor(0);
    level_->setTitleText(QStringLiteral("Lettura cella"));
    chart->addAxis(level_, Qt::AlignLeft);

    for (QLineSeries* series : {inside_, outside_}) {
        series->attachAxis(positions);
        series->attachAxis(level_);
    }
    setChart(chart);
    setRenderHint(QPainter::Antialiasing, false);
}

void TraceChart::Draw(const OscilloscopeModel& model)
{
    Fill(insidePoints_, model.InsideWindow);
    Fill(outsidePoints_, model.OutsideWindow);
    inside_->replace(insidePoints_);
    outside_->replace(outsidePoints_);
    level_->setRange(model.AxisMinimum, model.AxisMaximum);
    level_->setTickInterval(LevelStep(model.AxisMaximum - model.AxisMinimum));
}

}  // namespace ortavel
