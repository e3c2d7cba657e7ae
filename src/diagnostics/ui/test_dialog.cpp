/*
 * Builds each test's widgets under the component names the model uses and keeps two tables.
 * bindings_ maps a component to how its text is shown, and steppers_ pairs each spinner with the
 * UpDown it mirrors. Redraw walks the model's Fields() through bindings_ and sets the spinners
 * from their UpDowns. Every edit, tick and step types into the model and then redraws all the
 * other widgets. A button press either redraws all of them or accepts the dialog when the model
 * says the press confirms.
 */
#include "diagnostics/ui/test_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "operator/ui/fitting.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/up_down_arrows.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

TestDialog::TestDialog(LiveView& view, EntryGate& gate, const char* objectName, QWidget* parent)
    : LiveDialog(parent), view_(view), gate_(gate)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(ToQString(view.Caption()));
}

void TestDialog::Redraw()
{
    // A null widget matches none, so every widget is redrawn.
    RedrawExcept(nullptr);
}

// The widget the operator is changing keeps its own text and caret: redrawing it from the
// model in the middle of the typing would move the caret and undo what the model refused.
void TestDialog::RedrawExcept(const QWidget* changing)
{
    for (const ViewField& field : view_.Fields()) {
        // Fields with no widget here are skipped, and widgets the model names no field for keep
        // their text.
        const auto found = bindings_.find(field.Component);
        if (found != bindings_.end() && found->second.Widget != changing) {
            found->second.Show(ToQString(field.Text));
        }
    }
    for (const auto& [stepper, upDown] : steppers_) {
        if (stepper != changing) {
            // Blocking signals keeps setValue from firing valueChanged, which would type the value
            // back into the model.
            const QSignalBlocker quiet(stepper);
            stepper->setValue(upDown->Position);
        }
    }
    RedrawControls();
}

void TestDialog::Bind(const std::string& component, const QWidget* widget,
                      std::function<void(const QString&)> show)
{
    // One widget per component: binding a name again replaces the earlier binding.
    bindings_[component] = {widget, std::move(show)};
}

QLineEdit* TestDialog::Shown(const std::string& component, int characters)
{
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromStdString(component));
    field->setReadOnly(true);
    // A field only to read takes no part in the keyboard's round of the controls.
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(FittingWidth(*field, characters, FieldCharacters::Figures));
    Bind(component, field, [field](const QString& text) {
        // An unchanged text is not set again, so a redraw does not reset the field's caret or
        // selection.
        if (field->text() != text) {
            field->setText(text);
        }
    });
    return field;
}

QLineEdit* TestDialog::Entry(const std::string& component, int characters)
{
    QLineEdit* field = Shown(component, characters);
    field->setReadOnly(false);
    field->setFocusPolicy(Qt::StrongFocus);
    // textEdited comes only from the operator, never from the redraw.
    ConnectEdit(gate_, field, &QLineEdit::textEdited, this,
                [this, field, component](const QString& text) {
                    // The model's answer may change other fields, so they are redrawn, while this
                    // one keeps what the operator typed.
                    view_.Type(component, FromQString(text));
                    RedrawExcept(field);
                });
    return field;
}

QSpinBox* TestDialog::Stepper(const std::string& component, const UpDown& upDown)
{
    QSpinBox* stepper = new UpDownArrows;
    stepper->setObjectName(QString::fromStdString("UpDown" + component));
    // The range is read only here, but the position is read again on every redraw, so upDown must
    // outlive the dialog.
    stepper->setRange(upDown.Minimum, upDown.Maximum);
    stepper->setValue(upDown.Position);
    steppers_.emplace_back(stepper, &upDown);
    ConnectEdit(gate_, stepper, &QSpinBox::valueChanged, this,
                [this, stepper, component](int value) {
                    view_.Type(component, std::to_string(value));
                    RedrawExcept(stepper);
                });
    return stepper;
}

QCheckBox* TestDialog::Tick(const std::string& component, const QString& caption)
{
    auto* tick = new QCheckBox(caption);
    tick->setObjectName(QString::fromStdString(component));
    Bind(component, tick,
         [tick](const QString& text) { tick->setChecked(text == QLatin1String("1")); });
    // clicked, unlike toggled, comes only from the operator.
    ConnectEdit(gate_, tick, &QCheckBox::clicked, this, [this, tick, component](bool checked) {
        // The model gets "1" or "0", the same texts the binding reads back as checked or not.
        view_.Type(component, checked ? "1" : "0");
        RedrawExcept(tick);
    });
    return tick;
}

QPushButton* TestDialog::Button(const std::string& name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromStdString(name));
    // Enter in a field must not press a button.
    button->setAutoDefault(false);
    Bind(name, button, [button](const QString& text) { button->setText(text); });
    ConnectAction(gate_, button, &QPushButton::clicked, this, [this, name](bool) {
        // Confirms closes the dialog as accepted; any other outcome redraws every widget, the
        // button's own caption included.
        if (view_.Press(name) == PressOutcome::Confirms) {
            accept();
        } else {
            Redraw();
        }
    });
    return button;
}

QGridLayout* TestDialog::LineHeadedGrid(int columnsPerLine)
{
    constexpr int kColumnSpacing = 16;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kColumnSpacing);
    for (int line = 1; line <= kTestLines; ++line) {
        auto* heading = new QLabel(QStringLiteral("Linea %1").arg(line));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, 1 + (line - 1) * columnsPerLine, 1, columnsPerLine);
    }
    return grid;
}

QGridLayout* TestDialog::LineGrid(const std::vector<LineRow>& rows)
{
    // One column per line, so line n's fields sit in column n under its heading, with labels in
    // column 0 and rows from 1.
    QGridLayout* grid = LineHeadedGrid(1);
    int row = 1;
    for (const LineRow& lineRow : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(lineRow.Label)), row, 0);
        for (int line = 1; line <= kTestLines; ++line) {
            const std::string component = lineRow.Stem + std::to_string(line);
            // Each stem gives "<Stem>1" to "<Stem>4".
            grid->addWidget(lineRow.Editable ? Entry(component) : Shown(component), row, line,
                            Qt::AlignHCenter);
        }
        ++row;
    }
    return grid;
}

}  // namespace ortavel
