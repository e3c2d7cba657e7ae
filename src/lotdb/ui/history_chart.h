// One bar chart of the "Storico" view: kilograms per day, per calibre or per hour. Small
// enough that three sit side by side on a 1024x768 screen, with no legend and no animation.
#pragma once

#include <QChartView>
#include <QList>
#include <QStringList>

class QBarCategoryAxis;
class QBarSeries;
class QValueAxis;

namespace ortavel {

class HistoryChart : public QChartView {
public:
    explicit HistoryChart(const QString& objectName, QWidget* parent = nullptr);

    // Replaces the bars; the categories label them, one each.
    void Draw(const QString& title, const QStringList& categories, const QList<qreal>& kilograms);

private:
    QBarSeries* series_;
    QBarCategoryAxis* categories_;
    QValueAxis* kilograms_;
};

}  // namespace ortavel
