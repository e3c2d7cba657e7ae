/*
 * Builds the delivery-note editor: a header grid, a totals grid of calibre and summary rows, the
 * recompute options and the save button. Each Make function creates a widget named after its model
 * component, sends the operator's changes to the model through the gate, and appends to
 * refreshers_ a function that redraws that widget from the model. After a change the handler calls
 * Refresh, which runs every refresher in creation order, so the window shows what the model made
 * of the change. A component the model does not know makes MakeEntry or MakeShown throw
 * std::logic_error while the dialog is built.
 */
#include "notes/ui/note_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>
#include <array>
#include <stdexcept>

#include "operator/ui/discard_changes.h"
#include "operator/ui/fitting.h"
#include "operator/ui/fixed_pitch_font.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/save_button.h"
#include "operator/ui/select_on_focus.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

constexpr std::string_view kSaveCaption = "Salva";
// The lot total is not a Total-kind field but still selects its content on focus, as the weights
// do.
constexpr std::string_view kLotTotalComponent = "TotalePart";
constexpr int kMemoLines = 3;
// One pixel between rows.
constexpr int kTotalsRowSpacing = 1;

// The rows under the calibres: caption, total, percentage.
struct SummaryRow {
    std::string_view Caption;
    std::string_view Total;
    std::string_view Percentage;
};
// A summary row's Total becomes an entry when the model marks that field as NoteFieldKind::Total
// and a label otherwise; an empty Percentage, as on TOTALE, leaves the percentage column empty.
constexpr std::array<SummaryRow, 4> kSummaryRows{{
    {"Lavorato", "Lavorato", "LavoratoP"},
    {"Scarto Banchi", "Pesato", "PesatoP"},
    {"Scarto Selezione", "NonPesato", "NonPesatoP"},
    {"TOTALE", "Totale", ""},
}};

// The label has no parent here; it gets one when its layout is installed on the dialog.
QLabel* Caption(std::string_view text)
{
    return new QLabel(ToQString(text));
}

QFont FixedFont()
{
    return FixedPitchFont();
}

// The memo shows line breaks as Qt does ("\n"); the model counts them as the files do.
std::string MemoToModel(const QString& text)
{
    // For example "uno\ndue" becomes "uno\r\ndue".
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(lines);
}

QString MemoFromModel(std::string_view text)
{
    QString lines = ToQString(text);
    // The reverse of MemoToModel: "uno\r\ndue" comes back as "uno\ndue".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

}  // namespace

TNewBolla::TNewBolla(NoteEditorModel& model, EntryGate& gate, QWidget* parent)
    : QDialog(parent), model_(model), gate_(gate)
{
    setObjectName(QStringLiteral("NewBolla"));
    setWindowTitle(ToQString(model_.Caption()));

    QPushButton* save = MakeSaveButton(*this, ToQString(kSaveCaption));

    auto* lower = new QHBoxLayout;
    lower->addWidget(MakeRecompute());
    lower->addStretch();
    lower->addWidget(save, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeHeader());
    layout->addLayout(MakeTotals());
    layout->addLayout(lower);
    // Every widget now exists, so this first Refresh fills them all from the model.
    Refresh();
}

// ---- Widgets ----------------------------------------------------------------------------------

QLayout* TNewBolla::MakeHeader()
{
    // Captions sit in column 0; the program number and its choice share row 0 across columns 1 to
    // 3, the choice taking the spare width.
    auto* header = new QGridLayout;
    header->addWidget(Caption("Programma"), 0, 0);
    auto* program = new QHBoxLayout;
    program->addWidget(MakeShown("NProgramma"));
    program->addWidget(MakeProgramChoice(), 1);
    header->addLayout(program, 0, 1, 1, 3);
    header->addWidget(Caption("Data"), 1, 0);
    header->addWidget(MakeEntry("DataBolla"), 1, 1);
    header->addWidget(Caption("Ora"), 1, 2);
    header->addWidget(MakeEntry("TimeBolla"), 1, 3);
    header->addWidget(Caption("Numero :"), 2, 0);
    header->addWidget(MakeEntry("Numero"), 2, 1);
    header->addWidget(Caption("Tot Partita"), 2, 2);
    auto* lot = new QHBoxLayout;
    lot->addWidget(MakeEntry("TotalePart"));
    lot->addWidget(Caption("Kg"));
    header->addLayout(lot, 2, 3);
    header->addWidget(Caption("Codice :"), 3, 0);
    header->addWidget(MakeEntry("CodProd"), 3, 1);
    header->addWidget(MakeEntry("NomeProd"), 3, 2, 1, 2);
    header->addWidget(Caption("Note"), 4, 0);
    header->addWidget(MakeMemo(), 4, 1, 1, 3);
    return header;
}

// Seventeen rows of figures: set close, as on a paper note, so the editor fits a small screen
// under a window manager's title bar.
QGridLayout* TNewBolla::MakeTotals()
{
    // Row 0 holds only Label3, over the totals column; calibre rows follow, then the summary rows.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(kTotalsRowSpacing);
    grid->addWidget(MakeShown("Label3"), 0, 3);
    int row = 1;
    // Row advances with calibre, so calibre n sits on row n and the summary rows start right after
    // the last calibre.
    for (int calibre = 1; calibre <= kNoteCalibreCount; ++calibre, ++row) {
        grid->addWidget(Caption(std::to_string(calibre)), row, 0);
        grid->addWidget(MakeShown(CalibreNameComponent(calibre)), row, 1);
        grid->addWidget(MakeShown(CalibreRangeComponent(calibre)), row, 2);
        grid->addWidget(MakeEntry(CalibreTotalComponent(calibre)), row, 3);
        grid->addWidget(MakeShown(CalibrePercentageComponent(calibre)), row, 4);
    }
    for (const SummaryRow& summary : kSummaryRows) {
        grid->addWidget(Caption(summary.Caption), row, 1);
        const std::string total(summary.Total);
        const NoteEditorField* field = model_.Field(total);
        // The cast gives both branches the type QWidget*, which the conditional operator needs.
        grid->addWidget(field->Kind == NoteFieldKind::Total
                            ? static_cast<QWidget*>(MakeEntry(total))
                            : MakeShown(total),
                        row, 3);
        if (!summary.Percentage.empty()) {
            grid->addWidget(MakeShown(std::string(summary.Percentage)), row, 4);
        }
        ++row;
    }
    return grid;
}

QGroupBox* TNewBolla::MakeRecompute()
{
    auto* group = new QGroupBox(QStringLiteral("Ricalcolo"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(MakeOption(kRecalcPartitaComponent, "Partita",
                                 &NoteEditorModel::RecalcPartita,
                                 &NoteEditorModel::SetRecalcPartita));
    layout->addWidget(MakeOption(kRecalcScartoComponent, "Scarto", &NoteEditorModel::RecalcScarto,
                                 &NoteEditorModel::SetRecalcScarto));
    return group;
}

QLineEdit* TNewBolla::MakeEntry(const std::string& component)
{
    const NoteEditorField* field = model_.Field(component);
    // A misspelt component fails when the dialog is built, not at the first refresh.
    if (field == nullptr) {
        throw std::logic_error("the note editor has no component " + component);
    }
    auto* entry = new QLineEdit;
    entry->setObjectName(ToQString(component));
    // A MaxLength of 0 leaves the entry without a length limit and at its default width.
    if (field->MaxLength > 0) {
        entry->setMaxLength(static_cast<int>(field->MaxLength));
        FitToCharacters(*entry, static_cast<int>(field->MaxLength));
    }
    const bool total = field->Kind == NoteFieldKind::Total;
    if (total) {
        // Total fields use the fixed-pitch font, so figures line up down the column.
        entry->setFont(FixedFont());
    }
    if (total || component == kLotTotalComponent) {
        SelectAllOnFocus(*entry);
    }
    // textEdited comes only from the operator, never from setText.
    ConnectEdit(gate_, entry, &QLineEdit::textEdited, this,
                [this, entry, component](const QString& text) { Edited(*entry, component, text); });
    // Leaving the entry, by Return or by focus moving away, lets the model act on the finished
    // field.
    ConnectEdit(gate_, entry, &QLineEdit::editingFinished, this,
                [this, component] { Left(component); });
    refreshers_.emplace_back([this, entry, component, total] {
        const QString text = ToQString(model_.Text(component));
        // setText only when the text differs: setText would move the caret to the end of the entry
        // the operator is typing in.
        if (entry->text() != text) {
            entry->setText(text);
        }
        if (total) {
            // Recomputed totals are for reading only, and look it.
            const bool locked = model_.TotalsLocked();
            entry->setEnabled(!locked);
            // Starting from the dialog's palette on every refresh puts the default colours back
            // once the totals are unlocked.
            QPalette colours = palette();
            if (locked) {
                // Yellow, and the figures as dark as an editable field's: grey on yellow
                // cannot be read from a step away.
                colours.setColor(QPalette::Base, Qt::yellow);
                colours.setColor(QPalette::Disabled, QPalette::Text,
                                 colours.color(QPalette::Active, QPalette::Text));
            }
            entry->setPalette(colours);
        }
    });
    return entry;
}

QLabel* TNewBolla::MakeShown(const std::string& component)
{
    if (model_.Field(component) == nullptr) {
        throw std::logic_error("the note editor has no component " + component);
    }
    auto* label = new QLabel;
    label->setObjectName(ToQString(component));
    label->setFont(FixedFont());
    // Labels take no input, so they are rewritten on every refresh without comparing.
    refreshers_.emplace_back(
        [this, label, component] { label->setText(ToQString(model_.Text(component))); });
    return label;
}

QPlainTextEdit* TNewBolla::MakeMemo()
{
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("Note"));
    // Room for kMemoLines lines plus the frame and the document margin on both sides; with line
    // spacing 16, frame 1 and margin 4 that is 48 + 2 + 8 = 58 pixels.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * kMemoLines + 2 * memo->frameWidth() +
                         2 * static_cast<int>(memo->document()->documentMargin()));
    // textChanged also fires for setPlainText, hence the QSignalBlocker in the refresher, which
    // keeps a redraw from coming back as an edit.
    ConnectEdit(gate_, memo, &QPlainTextEdit::textChanged, this,
                [this, memo] { MemoEdited(*memo); });
    refreshers_.emplace_back([this, memo] {
        const QString text = MemoFromModel(model_.Text("Note"));
        if (memo->toPlainText() != text) {
            const QSignalBlocker quiet(memo);
            memo->setPlainText(text);
            // The caret goes to the end, where MemoEdited places the model's caret.
            memo->moveCursor(QTextCursor::End);
        }
    });
    return memo;
}

QComboBox* TNewBolla::MakeProgramChoice()
{
    auto* choice = new QComboBox;
    choice->setObjectName(ToQString(kProgramChoiceComponent));
    // Items follow the order of Programs(), so the combo index is the index ChooseProgram takes.
    for (const ProgramListEntry& program : model_.Programs()) {
        choice->addItem(ToQString(program.Name));
    }
    // activated comes only from the operator's choice, not from setCurrentIndex in the refresher.
    ConnectEdit(gate_, choice, &QComboBox::activated, this, [this](int index) {
        model_.ChooseProgram(index);
        Refresh();
    });
    refreshers_.emplace_back([this, choice] {
        const QSignalBlocker quiet(choice);
        choice->setCurrentIndex(model_.ProgramIndex());
    });
    return choice;
}

QCheckBox* TNewBolla::MakeOption(std::string_view component, std::string_view caption,
                                 bool (NoteEditorModel::*state)() const,
                                 void (NoteEditorModel::*change)(bool))
{
    // State and change are the model's getter and setter for this option.
    auto* box = new QCheckBox(ToQString(caption));
    box->setObjectName(ToQString(component));
    // The model may refuse the option: the box then shows it off again.
    ConnectEdit(gate_, box, &QCheckBox::toggled, this, [this, change](bool ticked) {
        (model_.*change)(ticked);
        Refresh();
    });
    // toggled also fires for setChecked; without the blocker a redraw would call change again.
    refreshers_.emplace_back([this, box, state] {
        const QSignalBlocker quiet(box);
        box->setChecked((model_.*state)());
    });
    return box;
}

// ---- The operator's actions -----------------------------------------------------------------

void TNewBolla::Edited(QLineEdit& entry, const std::string& component, const QString& text)
{
    model_.Edit(component, FromQString(text), static_cast<std::size_t>(entry.cursorPosition()));
    Refresh();
    // Set after Refresh, since the refresher's setText would move the caret to the end.
    entry.setCursorPosition(static_cast<int>(model_.Field(component)->Caret));
}

void TNewBolla::Left(const std::string& component)
{
    model_.Leave(component);
    Refresh();
}

void TNewBolla::MemoEdited(QPlainTextEdit& memo)
{
    const std::string text = MemoToModel(memo.toPlainText());
    // The caret goes to the end of the text, counted in the model's bytes, with each line break as
    // two.
    model_.Edit("Note", text, text.size());
    Refresh();
}

// Esc, or the window's close box, with changes: the operator says whether they go.
void TNewBolla::reject()
{
    // The base reject, which closes the dialog, runs only when MayDiscardChanges agrees, given
    // whether the model holds changes.
    if (MayDiscardChanges(*this, model_.HasChanges())) {
        QDialog::reject();
    }
}

void TNewBolla::Refresh()
{
    // The caption is read again on each refresh, so the title follows the model.
    setWindowTitle(ToQString(model_.Caption()));
    for (const std::function<void()>& refresh : refreshers_) {
        refresh();
    }
}

}  // namespace ortavel
