#include "programs/ui/list_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/formats.h"
#include "operator/ui/fitting.h"
#include "operator/ui/fixed_pitch_font.h"
#include "operator/ui/qt_text.h"

namespace ortavel {

namespace {

constexpr std::size_t kCountWidth = 4;
constexpr QSize kStartSize(420, 480);
// The item's own margins on both sides of its text.
constexpr int kRowMargins = 12;

QLabel* MakeLabel(const char* name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QCheckBox* MakeNoteOption(const char* name, const char* caption, bool ticked, bool shown)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    // Hidden before the box has a parent: showing a parentless widget would open a window.
    if (!shown) {
        box->hide();
    }
    return box;
}

}  // namespace

TListaProgrammi::TListaProgrammi(const ListSelection& selection, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListaProgrammi"));
    setWindowTitle(selection.Caption.empty() ? QStringLiteral("Lista Programmi")
                                             : ToQString(selection.Caption));
    resize(kStartSize);
    const QFont fixedPitch = FixedPitchFont();

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ListaBox"));
    list_->setFont(fixedPitch);
    QStringList rows;
    for (const std::string& row : selection.Rows) {
        rows.append(ToQString(row));
    }
    list_->addItems(rows);
    // As wide as the longest row, so that no row is cut at the right.
    list_->setMinimumWidth(WithinScreen(*this, WidestText(*list_, rows) +
                                                   list_->verticalScrollBar()->sizeHint().width() +
                                                   2 * list_->frameWidth() + kRowMargins));
    // Enter chooses the highlighted row, so the first one is highlighted from the start.
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
    }
    connect(list_, &QListWidget::clicked, this, &TListaProgrammi::Choose);
    connect(list_, &QListWidget::activated, this, &TListaProgrammi::Choose);

    auto* count = MakeLabel(
        "NumMax",
        ToQString(RightAlignedNumber(static_cast<long long>(selection.Rows.size()), kCountWidth)));
    count->setFont(fixedPitch);
    partita_ = MakeNoteOption("Part", "Partita", selection.Partita, selection.ShowNoteOptions);
    scarto_ = MakeNoteOption("Scart", "Scarto", selection.Scarto, selection.ShowNoteOptions);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(MakeLabel("Label2", ToQString(selection.CountLabel)));
    countRow->addWidget(count);
    countRow->addStretch();
    countRow->addWidget(partita_);
    countRow->addWidget(scarto_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeLabel("Label1", ToQString(selection.FirstLabel)));
    layout->addWidget(list_);
    layout->addLayout(countRow);
    KeepTitleWhole(*this);
}

void TListaProgrammi::ReadNoteOptions(ListSelection& selection) const
{
    selection.Partita = partita_->isChecked();
    selection.Scarto = scarto_->isChecked();
}

// Both a click and Enter arrive here, and a click may also activate the row: the first one
// chooses, the dialog is closed by then.
void TListaProgrammi::Choose(const QModelIndex& index)
{
    if (chosen_ || !index.isValid()) {
        return;
    }
    chosen_ = static_cast<std::size_t>(index.row());
    accept();
}

std::optional<std::size_t> RunListDialog(ListSelection& selection, QWidget* parent)
{
    TListaProgrammi dialog(selection, parent);
    dialog.exec();
    dialog.ReadNoteOptions(selection);
    return dialog.ChosenRow();
}

}  // namespace ortavel
