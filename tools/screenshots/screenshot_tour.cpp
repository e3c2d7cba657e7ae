/*
 * Runs the tour as a state machine stepped by a repeating timer: each tick looks at the current
 * phase and either waits, begins the next step or deals with a modal window. BeginStep finishes
 * Screen, Part and Click steps at once. Menu steps queue the command and then wait, in
 * AwaitingModal and ModalShown, for each window in the step's Modals list, saving and answering it
 * in turn. Between steps, Settling closes any modal nobody asked for. Failures are counted and
 * reported on standard error, and the count sets the exit code once the steps run out.
 */
#include "screenshot_tour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <utility>

namespace ortavel {

namespace {

// Every tick count below is in these units, so ten ticks make one second.
constexpr int kTickMilliseconds = 100;
// A second of quiet before each step, so that the window has painted what the last one changed.
constexpr int kSettleTicks = 10;
// Half a second for a modal window to lay itself out and paint before its picture.
constexpr int kShowTicks = 5;
// Fifteen seconds (150 ticks of 100 ms) for a menu command to open its next modal window before
// the step is given up.
constexpr int kModalTimeoutTicks = 150;
// The unit starts grading a few seconds after its initialisation; the totals then fill.
constexpr int kPanelTimeoutTicks = 900;

void Report(const QString& line)
{
    QTextStream(stderr) << line << '\n';
}

// Names a modal for the log: a message box by its text, any other window by its title and object
// name.
QString Describe(QWidget& modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        return QStringLiteral("messaggio \"%1\"").arg(box->text());
    }
    return QStringLiteral("finestra \"%1\" (%2)").arg(modal.windowTitle(), modal.objectName());
}

}  // namespace

ScreenshotTour::ScreenshotTour(QMainWindow& window, std::vector<TourStep> steps, QDir folder,
                               QString suffix)
    : window_(window),
      steps_(std::move(steps)),
      folder_(std::move(folder)),
      suffix_(std::move(suffix))
{
    // The timer is the only thing that moves the tour on, so steps run even while a command's own
    // modal loop is spinning.
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void ScreenshotTour::Start()
{
    timer_.start(kTickMilliseconds);
}

void ScreenshotTour::Tick()
{
    // ticks_ counts from the start of the current phase, and every phase change resets it.
    ++ticks_;
    switch (phase_) {
        case Phase::Settling:
            if (DismissUnexpectedModal()) {
                // Restarting the count means a step begins only after a full second in which no
                // modal was open.
                ticks_ = 0;
            } else if (ticks_ >= kSettleTicks) {
                BeginStep();
            }
            return;
        case Phase::Pausing:
            // Target holds whole seconds: for "30", 30 000 ms is reached at tick 300.
            if (ticks_ * kTickMilliseconds >= steps_[step_].Target.toInt() * 1000) {
                NextStep();
            }
            return;
        case Phase::Running: {
            // The panel is looked up afresh each tick, and a missing label just waits like one
            // without the text.
            auto* panel = window_.findChild<QLabel*>(QStringLiteral("Panel3"));
            if (panel != nullptr && panel->text().contains(steps_[step_].Target)) {
                NextStep();
            } else if (ticks_ > kPanelTimeoutTicks) {
                // After 900 ticks (90 s) the wait is counted as a failure, but the tour still goes
                // on.
                Fail(QStringLiteral("la centralina non ha mostrato \"%1\"")
                         .arg(steps_[step_].Target));
                NextStep();
            } else {
                DismissUnexpectedModal();
            }
            return;
        }
        case Phase::AwaitingModal: {
            QWidget* modal = QApplication::activeModalWidget();
            // Comparing with answered_ keeps the window just answered, still active while it
            // closes, from being taken as the next one.
            if (modal != nullptr && modal != answered_ && modal->isVisible()) {
                answered_ = modal;
                phase_ = Phase::ModalShown;
                ticks_ = 0;
            } else if (ticks_ > kModalTimeoutTicks) {
                Fail(QStringLiteral("nessuna finestra per %1").arg(steps_[step_].Target));
                NextStep();
            }
            return;
        }
        case Phase::ModalShown:
            // answered_ is a QPointer, so a window destroyed during the half-second wait reads as
            // null and is not handled.
            if (ticks_ >= kShowTicks && answered_) {
                HandleModal(*answered_);
            }
            return;
    }
}

void ScreenshotTour::BeginStep()
{
    // Past the last step the application exits, with code 1 if any failure was counted.
    if (step_ >= steps_.size()) {
        timer_.stop();
        QCoreApplication::exit(failures_ == 0 ? 0 : 1);
        return;
    }
    const TourStep& step = steps_[step_];
    ticks_ = 0;
    // The modal index and the last answered window belong to a single step and start afresh with
    // each one.
    modal_ = 0;
    answered_ = nullptr;
    switch (step.What) {
        case TourStep::Kind::WaitForPanel:
            phase_ = Phase::Running;
            return;
        case TourStep::Kind::Pause:
            phase_ = Phase::Pausing;
            return;
        case TourStep::Kind::Screen:
            // grabWindow(0) takes the whole screen the window is on, not only the window itself.
            Save(window_.screen()->grabWindow(0), step.Target);
            NextStep();
            return;
        case TourStep::Kind::Part: {
            if (QWidget* part = Find(step.Target)) {
                Save(part->grab(), step.Picture);
            } else {
                Fail(QStringLiteral("nessun componente visibile %1").arg(step.Target));
            }
            NextStep();
            return;
        }
        case TourStep::Kind::Click: {
            QWidget* target = Find(step.Target);
            if (target == nullptr) {
                Fail(QStringLiteral("nessun componente visibile %1").arg(step.Target));
            } else {
                // The click is posted as a press and then a release at the widget's centre, with
                // both local and global positions.
                const QPointF centre = QRectF(target->rect()).center();
                QCoreApplication::postEvent(
                    target,
                    new QMouseEvent(QEvent::MouseButtonPress, centre, target->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(
                    target,
                    new QMouseEvent(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            }
            NextStep();
            return;
        }
        case TourStep::Kind::Menu: {
            auto* action = window_.findChild<QAction*>(step.Target);
            if (action == nullptr) {
                Fail(QStringLiteral("nessuna voce di menu %1").arg(step.Target));
                NextStep();
                return;
            }
            // Queued: the command runs its modal windows in loops of its own, and this tick
            // must return for the timer to go on inside them.
            QTimer::singleShot(0, action, &QAction::trigger);
            // A menu step with no modals moves on at once; any window it opens is then closed by
            // the next Settling phase.
            if (step.Modals.empty()) {
                NextStep();
            } else {
                phase_ = Phase::AwaitingModal;
            }
            return;
        }
    }
}

// Start-up messages and messages nobody planned for are answered the way Escape would, and
// named on standard error.
bool ScreenshotTour::DismissUnexpectedModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return false;
    }
    Report(QStringLiteral("chiusa: %1").arg(Describe(*modal)));
    Answer(*modal, TourReply::Reject);
    return true;
}

void ScreenshotTour::HandleModal(QWidget& modal)
{
    // modal_ indexes the step's Modals in the order the windows appear.
    const TourModal& expected = steps_[step_].Modals[modal_];
    if (!expected.Picture.isEmpty()) {
        Save(modal.grab(), expected.Picture);
    }
    Answer(modal, expected.Reply);
    // If more windows are expected, the step waits again with a fresh timeout.
    if (++modal_ < steps_[step_].Modals.size()) {
        phase_ = Phase::AwaitingModal;
        ticks_ = 0;
    } else {
        NextStep();
    }
}

void ScreenshotTour::Answer(QWidget& modal, TourReply reply)
{
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        QAbstractButton* button = nullptr;
        switch (reply) {
            case TourReply::Yes:
                button = box->button(QMessageBox::Yes);
                break;
            case TourReply::No:
                button = box->button(QMessageBox::No);
                break;
            case TourReply::Accept:
                button = box->button(QMessageBox::Ok);
                break;
            case TourReply::Reject:
                button = box->escapeButton();
                break;
        }
        if (button == nullptr) {
            // If the box lacks the button the reply asks for, its escape button is used, else its
            // first button; a box with no buttons is left as it is.
            button = box->escapeButton() != nullptr ? box->escapeButton() : box->buttons().value(0);
        }
        if (button != nullptr) {
            button->click();
        }
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
        // A list is answered with its highlighted row, as Enter does.
        auto* list = dialog->findChild<QListWidget*>();
        // Accept with a highlighted row emits activated instead of accepting the dialog.
        if (reply == TourReply::Accept && list != nullptr && list->currentIndex().isValid()) {
            emit list->activated(list->currentIndex());
        } else if (reply == TourReply::Accept || reply == TourReply::Yes) {
            dialog->accept();
        } else {
            dialog->reject();
        }
        return;
    }
    // Any other modal widget is simply closed, whatever the reply.
    modal.close();
}

void ScreenshotTour::Save(const QPixmap& picture, const QString& name)
{
    // For example, the picture "storico" with suffix "_1024" becomes storico_1024.png in the
    // output folder.
    const QString path = folder_.filePath(name + suffix_ + QStringLiteral(".png"));
    // A failed write is counted as a failure and is not reported as written.
    if (!picture.save(path, "PNG")) {
        Fail(QStringLiteral("impossibile scrivere %1").arg(path));
        return;
    }
    Report(QStringLiteral("scritta %1").arg(path));
}

void ScreenshotTour::Fail(const QString& what)
{
    ++failures_;
    Report(QStringLiteral("ERRORE: %1").arg(what));
}

void ScreenshotTour::NextStep()
{
    // This only moves the index; the next step begins from Tick once the settle time has passed.
    ++step_;
    phase_ = Phase::Settling;
    ticks_ = 0;
}

QWidget* ScreenshotTour::Find(const QString& name) const
{
    // Several components may share a name, and the first visible one is the one used.
    for (QWidget* widget : window_.findChildren<QWidget*>(name)) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace ortavel
