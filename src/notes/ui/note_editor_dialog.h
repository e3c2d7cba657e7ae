// TNewBolla: the Qt view of the delivery-note editor's model. Every widget carries its
// component's name and shows the model's text; every change the operator makes goes to the
// model, and the window then shows what the model made of it. "Salva" accepts; closing the
// window any other way rejects (after asking, when the operator changed something), and the
// flow that opened the editor decides what either means. The weight fields select their
// content when they get the focus.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "notes/note_editor.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ortavel {

class EntryGate;

class TNewBolla : public QDialog {
public:
    explicit TNewBolla(NoteEditorModel& model, EntryGate& gate, QWidget* parent = nullptr);

    void reject() override;

private:
    QLayout* MakeHeader();
    QGridLayout* MakeTotals();
    QGroupBox* MakeRecompute();
    QLineEdit* MakeEntry(const std::string& component);
    QLabel* MakeShown(const std::string& component);
    QPlainTextEdit* MakeMemo();
    QComboBox* MakeProgramChoice();
    QCheckBox* MakeOption(std::string_view component, std::string_view caption,
                          bool (NoteEditorModel::*state)() const,
                          void (NoteEditorModel::*change)(bool));

    void Edited(QLineEdit& entry, const std::string& component, const QString& text);
    void Left(const std::string& component);
    void MemoEdited(QPlainTextEdit& memo);
    // Every widget shows its field as the model holds it now.
    void Refresh();

    NoteEditorModel& model_;

    EntryGate& gate_;
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace ortavel
