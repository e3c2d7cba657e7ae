// A tour of the windowed program for its screenshots: menu commands chosen by their component
// names, each modal window they open saved as a picture and answered, the main window saved as
// the screen shows it. Driven by a timer, so it goes on inside the modal windows' own loops.
#pragma once

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <vector>

class QMainWindow;
class QWidget;

namespace ortavel {

// How a modal window is left once saved.
enum class TourReply { Accept, Reject, Yes, No };

struct TourModal {
    QString Picture;  // empty: answered without a picture
    TourReply Reply = TourReply::Reject;
};

struct TourStep {
    enum class Kind {
        WaitForPanel,  // Target: a status panel's text to wait for ("Lav.")
        Pause,         // Target: the seconds to let the machine run
        Screen,        // Target: the picture of the whole screen
        Part,          // Target: the component whose picture is taken, as Picture
        Click,         // Target: the component clicked (a frame's heading)
        Menu,          // Target: the menu entry's component name
    };
    Kind What;
    QString Target;
    std::vector<TourModal> Modals;
    QString Picture;
};

class ScreenshotTour : public QObject {
public:
    ScreenshotTour(QMainWindow& window, std::vector<TourStep> steps, QDir folder, QString suffix);

    // Runs the steps, then ends the event loop: exit code 0 when every picture was taken.
    void Start();

private:
    enum class Phase { Settling, Running, Pausing, AwaitingModal, ModalShown };

    void Tick();
    void BeginStep();
    bool DismissUnexpectedModal();
    void HandleModal(QWidget& modal);
    void Answer(QWidget& modal, TourReply reply);
    void Save(const QPixmap& picture, const QString& name);
    void Fail(const QString& what);
    void NextStep();
    QWidget* Find(const QString& name) const;

    QMainWindow& window_;
    std::vector<TourStep> steps_;
    QDir folder_;
    QString suffix_;
    QTimer timer_;
    std::size_t step_ = 0;
    std::size_t modal_ = 0;
    Phase phase_ = Phase::Settling;
    int ticks_ = 0;
    int failures_ = 0;
    QPointer<QWidget> answered_;
};

}  // namespace ortavel
