#include "workstation/ui/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>
#include <QStatusBar>

#include "operator/ui/live_dialog.h"
#include "operator/ui/message_box.h"
#include "operator/ui/qt_text.h"
#include "workstation/ui/transfer_window.h"

namespace ortavel {

namespace {

// Long enough to be read by an operator who looks up from the grader; the status panels it
// covers come back afterwards.
constexpr int kNoticeMilliseconds = 10000;

}  // namespace

void QtUi::Beep()
{
    QApplication::beep();
}

void QtUi::ShowMessage(MessageKind kind, std::string_view text)
{
    ShowMessageBox(window_, kind, text);
}

// Return gives the default answer; Escape always says No, so that leaving a question never
// says Yes to it.
bool QtUi::Ask(MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer)
{
    return AskYesNo(window_, kind, text, defaultAnswer);
}

std::optional<std::size_t> QtUi::SelectFromList(ListSelection& selection)
{
    return views_.SelectFromList(selection, window_);
}

bool QtUi::RunModalView(ModalView& view)
{
    if (gate_ == nullptr) {
        return false;
    }
    const std::unique_ptr<QDialog> dialog = views_.Create(view, *gate_, window_);
    if (!dialog) {
        ShowMessage(MessageKind::Error, "Vista non disponibile: " + view.Caption());
        return false;
    }
    openViews_.emplace_back(&view, dialog.get());
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    openViews_.pop_back();
    return confirmed;
}

// Over the innermost open view, which asked for it, so that the choice stays in front of it.
std::optional<std::string> QtUi::ChooseFileToSave(std::string_view caption, std::string_view folder,
                                                  std::string_view filter)
{
    QWidget* parent = window_;
    if (!openViews_.empty() && openViews_.back().second) {
        parent = openViews_.back().second;
    }
    const QString path = QFileDialog::getSaveFileName(parent, ToQString(caption), ToQString(folder),
                                                      ToQString(filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return FromQString(path);
}

void QtUi::ViewChanged(const ModalView& view)
{
    for (const auto& [model, dialog] : openViews_) {
        if (model == &view) {
            if (auto* live = dynamic_cast<LiveDialog*>(dialog.data())) {
                live->Redraw();
            }
        }
    }
}

void QtUi::SetPanel(int index, std::string_view text, PanelAlignment alignment)
{
    if (window_) {
        window_->SetPanel(index, ToQString(text), alignment);
    }
}

void QtUi::ShowNotice(std::string_view text)
{
    if (window_) {
        window_->statusBar()->showMessage(ToQString(text), kNoticeMilliseconds);
    }
}

// Up for as long as the transfer runs; the link's wait keeps the event loop turning, so the bar
// moves and the window paints while the unit answers.
void QtUi::ShowTransfer(std::string_view text)
{
    if (text.empty()) {
        if (transfer_) {
            transfer_->close();
            transfer_->deleteLater();
        }
        return;
    }
    if (!transfer_) {
        transfer_ = new TransferWindow(window_);
    }
    transfer_->Show(ToQString(text));
}

void QtUi::ShowProgress(std::string_view text, int done, int total)
{
    if (total == 0) {
        if (progress_) {
            progress_->close();
            progress_->deleteLater();
        }
        return;
    }
    if (!progress_) {
        progress_ = new QProgressDialog(window_);
        progress_->setWindowTitle(QStringLiteral("Ortavel"));
        progress_->setCancelButton(nullptr);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setMinimumDuration(0);
        progress_->setMinimumWidth(420);
    }
    progress_->setLabelText(ToQString(text));
    progress_->setMaximum(total);
    // A modal bar repaints itself (and turns the event loop) as its value moves.
    progress_->setValue(done);
}

// A lasting label at the right of the status bar, made the first time it has something to say.
void QtUi::ShowStatusText(StatusTexts::Slot slot, std::string_view text)
{
    if (window_) {
        window_->ShowStatusText(slot, text);
    }
}

void QtUi::ShowStatusBarTexts(const StatusBarTexts& texts)
{
    ShowStatusText(StatusTexts::DatabaseState, texts.Database);
    ShowStatusText(StatusTexts::User, texts.User);
    ShowStatusText(StatusTexts::RemoteAssistance, texts.RemoteAssistance);
}

void QtUi::MainWindowChanged()
{
    if (window_) {
        window_->Refresh();
    }
}

void QtUi::StartTimer1()
{
    if (driver_) {
        driver_->StartTimer1();
    }
}

void QtUi::CloseMainWindow()
{
    if (window_) {
        window_->CloseWithTeardown();
    }
}

void QtUi::Terminate()
{
    // exit(), not quit(): quit() would first close the windows, and closing the main window
    // runs the teardown, which this way of ending must skip.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// The cursor is the application's, so it shows over the window and any view open on it.
void QtUi::ShowCommandWaiting(bool waiting)
{
    if (waiting == commandWaiting_) {
        return;
    }
    commandWaiting_ = waiting;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    if (window_) {
        window_->ShowCommandWaiting(waiting);
    }
}

}  // namespace ortavel
