// One bar chart of the "Storico" view: kilograms per day, per calibre or per hour. Small
// enough that three sit side by side on a 1024x768 screen, with no legend and no animation.
#pragma once

#include <QChartView>
#include <QList>
#include <QStringList>

class QCategoryAxis;
class QBarSeries;
class QValueAxis;

namespace ortavel {

class HistoryChart : public QChartView {
public:
    explicit HistoryChart(const QString& objectName, QWidget* parent = nullptr);

    // Replaces the bars, one per label; on a crowded axis only every few labels show, so that
    // none is cut short.
    void Draw(const QString& title, const QStringList& labels, const QList<qreal>& kilograms);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceLabels();

    QStringList texts_;
    QBarSeries* series_;
    QCategoryAxis* labels_;
    QValueAxis* kilograms_;
};

}  // namespace ortavel
