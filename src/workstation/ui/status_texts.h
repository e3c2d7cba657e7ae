// The texts at the right of the status bar's five panels: the note of a command waiting for
// the unit, who is logged in, the remote assistance and the central database. The panels keep
// their places and widths, and on a 1024 x 768 screen they leave little room, so the texts
// share it in order of importance: each shows whole while the room lasts, the one that meets
// its end is cut with "…", and those after it wait hidden until there is room again. Hovering
// over them shows them all.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>

class QLabel;

namespace ortavel {

class StatusTexts : public QWidget {
public:
    // In order of importance, which is also their order from left to right.
    enum Slot : std::size_t { CommandWaiting, User, RemoteAssistance, DatabaseState, SlotCount };

    explicit StatusTexts(QWidget* parent = nullptr);

    // An empty text hides the slot.
    void SetText(Slot slot, const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();

    std::array<QLabel*, SlotCount> labels_{};
    std::array<QString, SlotCount> texts_;
    bool cut_ = false;
};

}  // namespace ortavel
