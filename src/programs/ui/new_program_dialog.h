// TNewProgram: the Qt view of the program editor's model. Every widget carries its component's
// name and shows the model's text; every change the operator makes goes to the model, and the
// window then shows what the model made of it, the neighbouring calibre's weight included.
// "Salva" accepts; closing the window any other way rejects, and the flow that opened the
// editor decides what either means.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "programs/new_program_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabWidget;

namespace ortavel {

class EntryGate;

class TNewProgram : public QDialog {
public:
    explicit TNewProgram(NewProgramModel& model, EntryGate& gate, QWidget* parent = nullptr);

    // Esc, or the window's close box, with changes asks whether they go.
    void reject() override;

private:
    QWidget* MakeField(const std::string& component);
    QLineEdit* MakeEntry(const std::string& component, const EditorField& field);
    QComboBox* MakePackagingType(const std::string& component);
    QLabel* MakeShownText(const std::string& component);
    QTabWidget* MakePages();
    QWidget* MakeSpeedControls();
    QScrollBar* MakeSpeedBar(std::string_view component,
                             const SpeedBar& (NewProgramModel::*bar)() const);

    void Edited(QLineEdit& entry, const std::string& component, const QString& text);
    void Left(const std::string& component);
    void PageChanged(int page);
    // Every widget shows its field as the model holds it now.
    void Refresh();

    NewProgramModel& model_;

    EntryGate& gate_;
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace ortavel
