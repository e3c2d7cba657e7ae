// The oscilloscope's chart: the trace inside the weighing window in green, the rest in red,
// against the 100 positions of a cup's passage. The loop redraws it about ten times a second,
// so it only moves the points of series made once, with no animation.
#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>

#include "diagnostics/oscilloscope.h"

class QLineSeries;
class QValueAxis;

namespace ortavel {

class TraceChart : public QChartView {
public:
    explicit TraceChart(QWidget* parent = nullptr);

    void Draw(const OscilloscopeModel& model);

private:
    QLineSeries* inside_;
    QLineSeries* outside_;
    QValueAxis* level_;
    QList<QPointF> insidePoints_;
    QList<QPointF> outsidePoints_;
};

}  // namespace ortavel
