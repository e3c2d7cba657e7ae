#include "programs/ui/program_parameters_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "operator/ui/qt_text.h"
#include "operator/ui/view_actions.h"

namespace ortavel {

namespace {

QString Text(std::string_view cp1252)
{
    return ToQString(cp1252);
}

// The installed style of the family that is bold and italic as asked: the plainest one, of the
// closest weight. The font chooser finds its preset style by name, and without a style name of
// its own a font is named in the interface's language ("Grassetto"), which the chooser's
// list of installed styles never holds: a bold preset would show as another style.
QString InstalledStyle(const QString& family, bool bold, bool italic)
{
    const int weight = bold ? QFont::Bold : QFont::Normal;
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::bold(family, style) != bold ||
            QFontDatabase::italic(family, style) != italic) {
            continue;
        }
        const int distance = std::abs(QFontDatabase::weight(family, style) - weight);
        if (best.isEmpty() || distance < bestDistance ||
            (distance == bestDistance && style.size() < best.size())) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

QFont ToQFont(const ReportFont& font)
{
    QFont shown(ToQString(font.Name), font.Size);
    shown.setStyleName(InstalledStyle(shown.family(), font.Bold, font.Italic));
    shown.setBold(font.Bold);
    shown.setItalic(font.Italic);
    shown.setUnderline(font.Underline);
    shown.setStrikeOut(font.StrikeOut);
    return shown;
}

ReportFont FromQFont(const QFont& font)
{
    return {FromQString(font.family()), font.pointSize(), font.bold(), font.italic(),
            font.underline(),           font.strikeOut()};
}

// Enter in a field must neither save nor open the font chooser.
QPushButton* MakeButton(const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TParProg::TParProg(ProgramParametersModel& model, EntryGate& gate, QWidget* parent)
    : QDialog(parent), model_(model), gate_(gate)
{
    setObjectName(QStringLiteral("ParProg"));
    setWindowTitle(Text(model.Caption()));

    auto* fields = new QFormLayout;
    AddSwitches(*fields);
    AddTotalsUnit(*fields);
    AddBinDelay(*fields);

    auto* font = MakeButton("Button2", "Font Stampe");
    auto* save = MakeButton("Button1", "Salva");
    ConnectAction(gate_, font, &QPushButton::clicked, this, [this](bool) { ChoosePrintFont(); });
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(font);
    buttons->addStretch();
    buttons->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void TParProg::AddSwitches(QFormLayout& layout)
{
    for (const ProgramParameterSwitch& entry : kProgramParameterSwitches) {
        auto* box = new QCheckBox(Text(entry.Caption));
        box->setObjectName(Text(entry.Component));
        box->setChecked(model_.*entry.Field);
        box->setEnabled(entry.Editable);
        ConnectEdit(gate_, box, &QCheckBox::toggled, this,
                    [this, field = entry.Field](bool ticked) { model_.*field = ticked; });
        layout.addRow(box);
    }
}

// Editable: the operator may type a unit by hand, which then counts as kilograms.
void TParProg::AddTotalsUnit(QFormLayout& layout)
{
    auto* unit = new QComboBox;
    unit->setObjectName(QStringLiteral("TotaliSmb1"));
    unit->setEditable(true);
    unit->addItems({Text(kTotalsInGramsText), Text(kTotalsInKilogramsText)});
    unit->setEditText(Text(model_.TotaliSmb1));
    ConnectEdit(gate_, unit, &QComboBox::editTextChanged, this,
                [this](const QString& text) { model_.TotaliSmb1 = FromQString(text); });
    layout.addRow(QStringLiteral("Totali espressi in"), unit);
}

void TParProg::AddBinDelay(QFormLayout& layout)
{
    auto* delay = new QLineEdit(Text(model_.ritcass));
    delay->setObjectName(QStringLiteral("ritcass"));
    ConnectEdit(gate_, delay, &QLineEdit::textChanged, this,
                [this](const QString& text) { model_.ritcass = FromQString(text); });
    layout.addRow(QStringLiteral("ritardo cassone"), delay);
}

void TParProg::ChoosePrintFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, ToQFont(model_.PrintFont()), this);
    if (chosen) {
        model_.ChooseFont(FromQFont(font));
    }
}

}  // namespace ortavel
