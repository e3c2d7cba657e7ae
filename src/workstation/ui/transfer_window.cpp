/*
 * Builds the transfer window as a centred label over a progress bar whose 0..0 range makes it move
 * without a value; Show sets the caption and the label to the same text.
 */
#include "workstation/ui/transfer_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "operator/ui/fitting.h"

namespace ortavel {

TransferWindow::TransferWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Trasferimento"));
    label_ = new QLabel;
    label_->setAlignment(Qt::AlignCenter);
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar);
    setMinimumWidth(320);
}

void TransferWindow::Show(const QString& text)
{
    setWindowTitle(text);
    label_->setText(text);
    KeepTitleWhole(*this);
    show();
    raise();
    // repaint() draws the window at once rather than leaving it for a later pass of the event
    // loop.
    repaint();
}

}  // namespace ortavel
