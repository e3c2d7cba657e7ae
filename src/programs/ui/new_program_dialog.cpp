#include "programs/ui/new_program_dialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <stdexcept>

#include "operator/ui/discard_changes.h"
#include "operator/ui/fixed_pitch_font.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/save_button.h"
#include "operator/ui/select_on_focus.h"
#include "operator/ui/view_actions.h"
#include "programs/ui/new_program_pages.h"

namespace ortavel {

namespace {

constexpr std::array<std::string_view, 3> kPackagingTypes{"Peso", "Numero", "Alternato"};

constexpr std::string_view kProgramNameCaption = "Descrizione";
constexpr std::string_view kMachineSpeedCaption = "Velocita Calibratrice";
constexpr std::string_view kFeedSpeedCaption = "Velocita Alimentaz.";
constexpr std::string_view kSaveCaption = "Salva";

// A colour limit holds up to 65535.
constexpr int kColourLimitCharacters = 5;
// The entry's frame and inner margins around its characters.
constexpr int kEntryPadding = 10;
constexpr int kSpeedBarWidth = 220;

// How many characters an entry shows: what the field keeps, which for most fields is one less
// than the widget lets the operator type (the extra one is how typing overwrites in place).
int ShownCharacters(const EditorField& field)
{
    switch (field.Kind) {
        case FieldKind::ClassName:
            return static_cast<int>(field.MaxLength);
        case FieldKind::ColourLimit:
            return kColourLimitCharacters;
        default:
            return static_cast<int>(field.MaxLength) - 1;
    }
}

// Wide enough for the characters and the caret after them, no wider: fifteen rows of ten exits
// fit a small screen.
int EntryWidth(const QFont& font, int characters)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QString(characters + 1, QLatin1Char('0'))) + kEntryPadding;
}

QLabel* Caption(std::string_view text)
{
    return new QLabel(ToQString(text));
}

}  // namespace

TNewProgram::TNewProgram(NewProgramModel& model, EntryGate& gate, QWidget* parent)
    : QDialog(parent), model_(model), gate_(gate)
{
    setObjectName(QStringLiteral("NewProgram"));
    setWindowTitle(ToQString(model_.Title().empty() ? model_.Caption() : model_.Title()));
    model_.BeginEditing();

    auto* name = new QHBoxLayout;
    name->addWidget(Caption(kProgramNameCaption));
    name->addWidget(MakeField(std::string(kProgramNameComponent)));
    name->addStretch();

    QHBoxLayout* buttons = SaveButtonRow(*this, ToQString(kSaveCaption));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(MakePages());
    layout->addWidget(MakeSpeedControls());
    layout->addLayout(buttons);
    Refresh();
}

void TNewProgram::reject()
{
    if (MayDiscardChanges(*this, model_.HasChanges())) {
        QDialog::reject();
    }
}

// ---- Widgets of the fields ------------------------------------------------------------------

QWidget* TNewProgram::MakeField(const std::string& component)
{
    const EditorField* field = model_.Field(component);
    if (field == nullptr) {
        throw std::logic_error("the program editor has no component " + component);
    }
    QWidget* widget = nullptr;
    switch (field->Kind) {
        case FieldKind::Shown:
            widget = MakeShownText(component);
            break;
        case FieldKind::PackagingType:
            widget = MakePackagingType(component);
            break;
        default:
            widget = MakeEntry(component, *field);
            break;
    }
    widget->setObjectName(ToQString(component));
    widget->setEnabled(field->Enabled);
    // Hidden before the widget has a parent: showing a parentless widget would open a window.
    if (!field->Visible) {
        widget->hide();
    }
    return widget;
}

QLineEdit* TNewProgram::MakeEntry(const std::string& component, const EditorField& field)
{
    auto* entry = new QLineEdit;
    entry->setFont(FixedPitchFont());
    if (field.MaxLength > 0) {
        entry->setMaxLength(static_cast<int>(field.MaxLength));
    }
    entry->setFixedWidth(EntryWidth(entry->font(), ShownCharacters(field)));
    if (field.Kind != FieldKind::Name && field.Kind != FieldKind::ClassName) {
        SelectAllOnFocus(*entry);
    }
    // textEdited comes only from the operator, never from setText: showing the model's answer
    // cannot run the field's rule a second time.
    ConnectEdit(gate_, entry, &QLineEdit::textEdited, this,
                [this, entry, component](const QString& text) { Edited(*entry, component, text); });
    if (field.Kind == FieldKind::Weight) {
        ConnectEdit(gate_, entry, &QLineEdit::editingFinished, this,
                    [this, component] { Left(component); });
    }
    refreshers_.emplace_back([this, entry, component] {
        const QString text = ToQString(model_.Text(component));
        if (entry->text() != text) {
            entry->setText(text);
        }
    });
    return entry;
}

QComboBox* TNewProgram::MakePackagingType(const std::string& component)
{
    auto* choice = new QComboBox;
    for (const std::string_view type : kPackagingTypes) {
        choice->addItem(ToQString(type));
    }
    ConnectEdit(gate_, choice, &QComboBox::activated, this, [this, choice, component](int) {
        const std::string type = FromQString(choice->currentText());
        model_.Edit(component, type, type.size());
        Refresh();
    });
    // A type the list does not hold shows no choice.
    refreshers_.emplace_back([this, choice, component] {
        choice->setCurrentIndex(choice->findText(ToQString(model_.Text(component))));
    });
    return choice;
}

QLabel* TNewProgram::MakeShownText(const std::string& component)
{
    auto* label = new QLabel;
    refreshers_.emplace_back(
        [this, label, component] { label->setText(ToQString(model_.Text(component))); });
    return label;
}

// ---- Pages and speed controls ---------------------------------------------------------------

// One tab per page of the model, in the model's order, so a tab's index is its page number;
// the pages the settings leave out keep their tab, hidden.
QTabWidget* TNewProgram::MakePages()
{
    const FieldMaker make = [this](const std::string& component) { return MakeField(component); };
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("Pagine"));
    for (int page = 0; page < kEditorPageCount; ++page) {
        QWidget* content = page == kPackagingPage ? BuildPackagingPage(make)
                           : page == kColourPage  ? BuildColourPage(make)
                                                  : BuildWeightsPage(model_, page, make);
        const EditorPage& shown = model_.Pages()[static_cast<std::size_t>(page)];
        pages->addTab(content, ToQString(shown.Caption));
        pages->setTabVisible(page, shown.Visible);
    }
    pages->setCurrentIndex(model_.CurrentPage());
    ConnectEdit(gate_, pages, &QTabWidget::currentChanged, this,
                [this](int page) { PageChanged(page); });
    return pages;
}

QWidget* TNewProgram::MakeSpeedControls()
{
    auto* controls = new QWidget;
    auto* layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Caption(kMachineSpeedCaption));
    layout->addWidget(MakeSpeedBar(kMachineSpeedComponent, &NewProgramModel::MachineSpeed));
    layout->addWidget(MakeField(std::string(kMachineSpeedTextComponent)));
    layout->addSpacing(kSpeedBarWidth / 4);
    layout->addWidget(Caption(kFeedSpeedCaption));
    layout->addWidget(MakeSpeedBar(kFeedSpeedComponent, &NewProgramModel::FeedSpeed));
    layout->addWidget(MakeField(std::string(kFeedSpeedTextComponent)));
    layout->addStretch();
    if (!model_.SpeedControlsVisible()) {
        controls->hide();
    }
    return controls;
}

QScrollBar* TNewProgram::MakeSpeedBar(std::string_view component,
                                      const SpeedBar& (NewProgramModel::*bar)() const)
{
    auto* scrollBar = new QScrollBar(Qt::Horizontal);
    scrollBar->setObjectName(ToQString(component));
    scrollBar->setRange(0, (model_.*bar)().Maximum);
    scrollBar->setFixedWidth(kSpeedBarWidth);
    if (!(model_.*bar)().Visible) {
        scrollBar->hide();
    }
    ConnectEdit(gate_, scrollBar, &QScrollBar::valueChanged, this, [this, component](int position) {
        model_.MoveScrollBar(component, position);
        Refresh();
    });
    // Showing the model's position is no move of the operator's.
    refreshers_.emplace_back([this, scrollBar, bar] {
        const QSignalBlocker quiet(scrollBar);
        scrollBar->setValue((model_.*bar)().Position);
    });
    return scrollBar;
}

// ---- The operator's actions -----------------------------------------------------------------

// The model answers with the field's text and caret, and may have rewritten the neighbouring
// calibre's weight: every widget is shown afresh, then the caret put back where the model
// left it, so typing over a field goes on from there.
void TNewProgram::Edited(QLineEdit& entry, const std::string& component, const QString& text)
{
    model_.Edit(component, FromQString(text), static_cast<std::size_t>(entry.cursorPosition()));
    Refresh();
    entry.setCursorPosition(static_cast<int>(model_.Field(component)->Caret));
}

void TNewProgram::Left(const std::string& component)
{
    model_.Leave(component);
    Refresh();
}

// Changing page writes the base class's calibre names into the captions of "Confezione".
void TNewProgram::PageChanged(int page)
{
    model_.SelectPage(page);
    Refresh();
}

void TNewProgram::Refresh()
{
    for (const std::function<void()>& refresh : refreshers_) {
        refresh();
    }
}

}  // namespace ortavel
