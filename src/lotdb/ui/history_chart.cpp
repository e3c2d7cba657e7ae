#include "lotdb/ui/history_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>
#include <algorithm>

namespace ortavel {

HistoryChart::HistoryChart(const QString& objectName, QWidget* parent)
    : QChartView(parent),
      series_(new QBarSeries),
      categories_(new QBarCategoryAxis),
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
    categories_->setLabelsFont(small);
    kilograms_->setLabelsFont(small);
    kilograms_->setLabelFormat(QStringLiteral("%.0f"));
    kilograms_->setTitleText(QStringLiteral("kg"));
    kilograms_->setTitleFont(small);
    series_->setBarWidth(0.8);
    chart->addSeries(series_);
    chart->addAxis(categories_, Qt::AlignBottom);
    chart->addAxis(kilograms_, Qt::AlignLeft);
    series_->attachAxis(categories_);
    series_->attachAxis(kilograms_);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
}

void HistoryChart::Draw(const QString& title, const QStringList& categories,
                        const QList<qreal>& kilograms)
{
    chart()->setTitle(title);
    series_->clear();
    auto* bars = new QBarSet(QString());
    bars->append(kilograms);
    series_->append(bars);
    categories_->setCategories(categories);
    const qreal highest = kilograms.isEmpty() ? 0 : *std::max_element(kilograms.begin(), kilograms.end());
    kilograms_->setRange(0, std::max<qreal>(highest, 1));
    kilograms_->applyNiceNumbers();
}

}  // namespace ortavel
