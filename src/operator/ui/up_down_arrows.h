// An up-down as a field's companion: its two arrows alone. The field beside it shows the number,
// so the number is never shown twice.
#pragma once

#include <QSpinBox>

namespace ortavel {

class UpDownArrows : public QSpinBox {
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace ortavel
