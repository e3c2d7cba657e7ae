// "informazioni interne": its dialog shows the model's three numbers under their captions, and
// a double click anywhere on the main window's status bar opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "colour/internal_information.h"
#include "colour/ui/internal_information_dialog.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"
#include "views/view_test_support.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"

namespace ortavel {
namespace {

using view_tests::Child;
using view_tests::ExpectShowsModel;
using view_tests::ShowFittingTheScreen;

TEST(InternalInformationViewTest, TheNumbersStandUnderTheirCaptionsAndFollowTheModel)
{
    ViewRegistry views;
    RegisterInternalInformationView(views);
    InternalInformationModel model;
    // The first fill gives a link status above 512, not connected, and a hold-off of 50.
    model.Fill(512 + 7, false, 50);
    const std::unique_ptr<QDialog> dialog = views.Create(model, view_tests::TestGate(), nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("informazioni interne"));
    ExpectShowsModel(*dialog, model);

    QStringList captions;
    // findChildren returns every QLabel in the dialog, so the dialog must have exactly these three
    // captions in this order, the last with its trailing space.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        captions.append(label->text());
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("status connection colore"),
                           QStringLiteral("uploading status"), QStringLiteral("refresh status ")}));

    // The new values reach the widgets only once Redraw is called; the flag true is expected to
    // show as "1".
    model.Fill(15, true, 0);
    dynamic_cast<LiveDialog&>(*dialog).Redraw();
    EXPECT_EQ(Child<QLineEdit>(*dialog, "LinkStatus").text(), QStringLiteral("15"));
    EXPECT_EQ(Child<QLineEdit>(*dialog, "Connected").text(), QStringLiteral("1"));
    EXPECT_EQ(Child<QLineEdit>(*dialog, "HoldOff").text(), QStringLiteral("0"));

    Child<QPushButton>(*dialog, "OK").click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Runs after OK has closed the dialog: it shows it again to check its size.
    ShowFittingTheScreen(*dialog, "informazioni_interne");
}

TEST(InternalInformationViewTest, ADoubleClickOnAStatusPanelOpensTheView)
{
    view_tests::WorkingFolder folder;
    QtUi ui;
    // The view is registered on the UI's own registry, the one the main window opens views
    // through.
    RegisterInternalInformationView(ui.Views());
    Workstation workstation(ui, folder.Setup());
    TMain window(workstation);
    ui.AttachMainWindow(&window);
    // Attaching the gate lets the window's handlers reach the workstation, so the double click can
    // open the view.
    ui.AttachGate(&workstation.Gate());
    window.show();

    QString seen;
    QTimer closer;
    // The dialog runs modal, so mouseDClick does not return until it closes; this timer, every 5
    // ms, reads the open dialog's fields once, guarded by seen, then clicks OK to end it.
    closer.callOnTimeout([&seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !seen.isEmpty()) {
            return;
        }
        seen = dialog->windowTitle() + " " + Child<QLineEdit>(*dialog, "LinkStatus").text() + " " +
               Child<QLineEdit>(*dialog, "HoldOff").text();
        Child<QPushButton>(*dialog, "OK").click();
    });
    closer.start(5);
    // Panel4 is one named label of the status bar; failing to find it stops the test before the
    // click.
    auto* panel = window.statusBar()->findChild<QLabel*>(QStringLiteral("Panel4"));
    ASSERT_NE(panel, nullptr);
    QTest::mouseDClick(panel, Qt::LeftButton);

    // Without colour there is no link: the unit counts as unreachable.
    EXPECT_EQ(seen, QStringLiteral("informazioni interne 256 50"));
}

}  // namespace
}  // namespace ortavel
