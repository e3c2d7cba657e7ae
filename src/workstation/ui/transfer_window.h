// "Trasferimento in corso": the window that stays up while a long transfer with the unit runs,
// its text above a bar that shows the work going on. The unit says nothing of how far it got,
// so the bar moves without counting.
#pragma once

#include <QDialog>

class QLabel;

namespace ortavel {

class TransferWindow : public QDialog {
public:
    explicit TransferWindow(QWidget* parent);

    // The text as caption and label; the window shows, painted at once.
    void Show(const QString& text);

private:
    QLabel* label_ = nullptr;
};

}  // namespace ortavel
