// Texts shown whole: fields as wide as the longest text they take, list rows and titles uncut.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <string>

#include "notes/lot_header.h"
#include "notes/ui/lot_header_dialog.h"
#include "operator/ui/view_registry.h"
#include "programs/ui/list_dialog.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

int TextWidth(const QWidget& widget, const QString& text)
{
    return widget.fontMetrics().horizontalAdvance(text);
}

TEST(DialogFittingTest, LotHeaderFieldsShowTheirLongestTextWhole)
{
    LotHeaderModel header;
    TModDati dialog(header, view_tests::TestGate());
    dialog.show();
    for (const LotHeaderComponent& component : kLotHeaderComponents) {
        auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(component.Name));
        ASSERT_NE(field, nullptr) << component.Name;
        const QString longest(static_cast<int>(component.MaxLength), QLatin1Char('W'));
        EXPECT_GE(field->contentsRect().width(), TextWidth(*field, longest)) << component.Name;
    }
}

TEST(DialogFittingTest, ListRowsAreNotCutAtTheRight)
{
    ListSelection selection;
    selection.Caption = "Lista Bolle";
    selection.Rows = {"   1  12/03/2026  AZIENDA AGRICOLA SAN MICHELE DI PIAVE   MELE GOLDEN",
                      "   2  13/03/2026  ROSSI"};
    TListaProgrammi dialog(selection);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListaBox"));
    ASSERT_NE(list, nullptr);
    const int row = TextWidth(*list, QString::fromStdString(selection.Rows[0]));
    EXPECT_GE(list->viewport()->width(), row);
    // The dialog holds its list whole: the list is not cut by the dialog's own edge.
    EXPECT_GE(dialog.contentsRect().width(), list->width());
}

// A view with a long title and nothing else: the registry's dialogs keep their titles whole.
class TitleOnlyView : public ModalView {
public:
    std::string Caption() const override { return "Impostazione Parametri Programma di Lavoro"; }
    bool Type(std::string_view, std::string_view) override { return false; }
};

class TitleOnlyDialog : public QDialog {
public:
    TitleOnlyDialog(TitleOnlyView& view, EntryGate&, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QString::fromStdString(view.Caption()));
    }
};

TEST(DialogFittingTest, EveryRegisteredViewIsAsWideAsItsTitle)
{
    ViewRegistry registry;
    registry.RegisterDialog<TitleOnlyView, TitleOnlyDialog>();
    TitleOnlyView view;
    const std::unique_ptr<QDialog> dialog = registry.Create(view, view_tests::TestGate(), nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    EXPECT_GT(dialog->width(), TextWidth(*dialog, dialog->windowTitle()));
}

}  // namespace
}  // namespace ortavel
