/*
 * Tests of the Qt side of the program: conversion between Windows-1252 text and QString, the
 * message boxes QtUi shows and how their answers become bools, the busy cursor and waiting note
 * shown while a command waits behind an exchange, the layout of the status bar at small and wide
 * sizes, and the transfer window. Most tests build a Workstation over a WorkingFolder and a TMain
 * window over it, attach the window to a QtUi, then turn the Qt event loop with RunEventLoopUntil
 * or LetTheLayoutSettle before checking widgets found by their object names.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "base/text.h"
#include "operator/entry_gate.h"
#include "operator/main_menu.h"
#include "operator/ui/qt_text.h"
#include "view_test_support.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_descriptor_waiter.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using view_tests::kViewPatience;
using view_tests::LetTheLayoutSettle;
using view_tests::MessageBoxAnswerer;
using view_tests::RunEventLoopUntil;
using view_tests::WorkingFolder;

TEST(QtTextTest, ConvertsBetweenWindows1252AndQString)
{
    // The _cp literal turns the UTF-8 source text into Windows-1252 bytes, so à, € and è each
    // become a single byte.
    const std::string cp1252 = "Rintracciabilità € è"_cp;
    EXPECT_EQ(cp1252.size(), 20u);  // one byte a letter
    EXPECT_EQ(ToQString(cp1252), QString::fromUtf8("Rintracciabilità € è"));
    EXPECT_EQ(FromQString(QString::fromUtf8("Rintracciabilità € è")), cp1252);
    // An embedded NUL survives: three bytes give three characters, so the length comes from the
    // string's size and not from a terminator.
    EXPECT_EQ(ToQString(std::string("A\0B", 3)).size(), 3);
    // A character with no Windows-1252 code comes back as a question mark.
    EXPECT_EQ(FromQString(QString::fromUtf8("Ω")), "?");
}

// Pairs a MessageKind with the QMessageBox icon QtUi is expected to give it; both box tests below
// walk the same table.
struct KindCase {
    MessageKind Kind;
    QMessageBox::Icon Icon;
};

// Error maps to Critical and Confirmation to Question; Information and Warning keep their Qt
// namesakes.
const KindCase kKindCases[] = {
    {MessageKind::Information, QMessageBox::Information},
    {MessageKind::Warning, QMessageBox::Warning},
    {MessageKind::Error, QMessageBox::Critical},
    {MessageKind::Confirmation, QMessageBox::Question},
};

TEST(QtUiTest, ShowMessageIsAnOkBoxWithTheIconOfItsKind)
{
    // A fresh answerer and QtUi each round, so Seen() holds only this round's box and exactly one
    // is expected.
    for (const KindCase& testCase : kKindCases) {
        SCOPED_TRACE(static_cast<int>(testCase.Kind));
        MessageBoxAnswerer answerer;
        QtUi ui;
        ui.ShowMessage(testCase.Kind, "La centralina è spenta, accenderla per favore!"_cp);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        const auto& seen = answerer.Seen().front();
        // Every box carries the program's title, whatever its kind.
        EXPECT_EQ(seen.Title, "Ortavel");
        EXPECT_EQ(seen.Text, QString::fromUtf8("La centralina è spenta, accenderla per favore!"));
        EXPECT_EQ(seen.Icon, testCase.Icon);
        EXPECT_EQ(seen.ButtonTexts, QStringList({"OK"}));
    }
}

TEST(QtUiTest, AskIsTrueOnlyOnYesAndItsButtonsAreItalian)
{
    for (const KindCase& testCase : kKindCases) {
        SCOPED_TRACE(static_cast<int>(testCase.Kind));
        QtUi ui;
        // This answerer presses Yes on the box, so Ask must return true for every kind.
        MessageBoxAnswerer yes(QMessageBox::Yes);
        EXPECT_TRUE(ui.Ask(testCase.Kind, "Spegnere sistema Colore", DefaultAnswer::Yes));
        ASSERT_EQ(yes.Seen().size(), 1u);
        EXPECT_EQ(yes.Seen().front().Icon, testCase.Icon);
        EXPECT_EQ(yes.Seen().front().Title, "Ortavel");
        EXPECT_TRUE(yes.Seen().front().ButtonTexts.contains(QString::fromUtf8("&Sì")));
        EXPECT_TRUE(yes.Seen().front().ButtonTexts.contains("&No"));
    }
    // The same question answered No must give false, whatever the default.
    QtUi ui;
    MessageBoxAnswerer no(QMessageBox::No);
    EXPECT_FALSE(ui.Ask(MessageKind::Information, "Cancello configurazione precedente? ",
                        DefaultAnswer::No));
}

// A question that tells the operator to "premere Yes" shows a Yes button of that name; the
// others keep the Italian one.
TEST(QtUiTest, AQuestionThatSaysPremereYesHasAYesButton)
{
    // Two cases: the text with "premere Yes" expects a button named "&Yes", the other the Italian
    // "&Sì"; both keep "&No".
    for (const auto& [text, yes] :
         {std::pair<const char*, const char*>{
              "Verificare che la macchina sia vuota, premere Yes per eseguire il Reset.", "&Yes"},
          {"Spegnere sistema Colore", "&Sì"}}) {
        SCOPED_TRACE(text);
        QtUi ui;
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        EXPECT_TRUE(ui.Ask(MessageKind::Information, text, DefaultAnswer::No));
        ASSERT_EQ(answerer.Seen().size(), 1u);
        // Sorted so the comparison does not depend on the order in which the box lays out its
        // buttons.
        QStringList buttons = answerer.Seen()[0].ButtonTexts;
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"&No", QString::fromUtf8(yes)}));
    }
}

// One key press on the question box, with the default answer the box opens with and the bool Ask
// should return.
struct KeyCase {
    DefaultAnswer Default;
    Qt::Key Key;
    bool Answer;
};

// The operator only presses a key on the question the box opens with.
TEST(QtUiTest, ReturnGivesTheDefaultAnswerAndEscapeNo)
{
    // Return follows the default, while Escape gives false even when Yes is the default.
    const KeyCase cases[] = {
        {DefaultAnswer::No, Qt::Key_Return, false},
        {DefaultAnswer::No, Qt::Key_Escape, false},
        {DefaultAnswer::Yes, Qt::Key_Return, true},
        {DefaultAnswer::Yes, Qt::Key_Escape, false},
    };
    for (const KeyCase& testCase : cases) {
        SCOPED_TRACE(testCase.Key);
        SCOPED_TRACE(static_cast<int>(testCase.Default));
        QTimer pressKey;
        // Ask blocks inside the box's own loop, so the press comes from a repeating timer that
        // acts only once a QMessageBox is the active modal widget; ticks before the box opens do
        // nothing.
        pressKey.callOnTimeout([&testCase] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QTest::keyClick(box, testCase.Key);
            }
        });
        // Started before Ask, since Ask does not return until the box has been answered.
        pressKey.start(5);
        QtUi ui;
        EXPECT_EQ(ui.Ask(MessageKind::Confirmation, "I totali verranno azzerati, vuoi continuare ?",
                         testCase.Default),
                  testCase.Answer);
    }
}

// A menu command chosen while an exchange with a silent unit is in flight waits for it to end;
// the window says so at once and stops saying so when the command runs.
TEST(QtUiTest, CommandChosenDuringAWaitShowsTheBusyCursorAndTheNoteUntilItRuns)
{
    WorkingFolder folder;
    MessageBoxAnswerer answerer;
    QtUi ui;
    Workstation workstation(ui, folder.Setup());
    QtDescriptorWaiter waiter(workstation.Gate());
    TMain window(workstation);
    ui.AttachMainWindow(&window);
    ui.AttachGate(&workstation.Gate());
    window.show();
    // FormShow runs through the gate, as the program's entry points do.
    workstation.Gate().Run([&workstation] { workstation.FormShow(); });
    std::array<int, 2> silentLine{-1, -1};
    // Nothing is ever written to this pipe, so the wait below runs to its full 80 ms deadline.
    ASSERT_EQ(::pipe(silentLine.data()), 0);

    auto* fine =
        window.findChild<QAction*>(ToQString(MenuItemSpecOf(MenuItem::FineFine).ObjectName));
    ASSERT_NE(fine, nullptr);
    // At 10 ms, inside the wait, the "Fine" command is chosen; the gate keeps it instead of
    // running it.
    QTimer::singleShot(10, &window, [fine] { fine->trigger(); });
    bool noteShown = false;
    bool busyCursor = false;
    QString note;
    // At 40 ms the wait still holds the gate, so the note and cursor sampled here are those shown
    // while the command is kept.
    QTimer::singleShot(40, &window, [&] {
        const auto* label = window.findChild<QLabel*>(QStringLiteral("CommandWaiting"));
        noteShown = label != nullptr && label->isVisible();
        note = label != nullptr ? label->text() : QString();
        busyCursor = QApplication::overrideCursor() != nullptr &&
                     QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    });
    workstation.Gate().Run([&waiter, &silentLine] {
        EXPECT_FALSE(waiter.WaitReadable(
            silentLine[0], std::chrono::steady_clock::now() + std::chrono::milliseconds(80)));
    });
    EXPECT_TRUE(noteShown);
    EXPECT_TRUE(busyCursor);
    EXPECT_EQ(note, QString::fromUtf8("Attesa centralina…"));
    EXPECT_TRUE(window.isVisible());  // "Fine" has not run yet

    // Only when the loop has control again does the kept "Fine" run and close the window; by then
    // the note is hidden and no override cursor is left.
    RunEventLoopUntil([&window] { return !window.isVisible(); }, kViewPatience, "Fine run");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("CommandWaiting"))->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ::close(silentLine[0]);
    ::close(silentLine[1]);
}

// Where the five status panels stand in the bar.
std::vector<QRect> PanelPlaces(const TMain& window)
{
    // A panel that cannot be found gives an empty QRect, so a missing panel fails the comparison
    // instead of crashing the test.
    std::vector<QRect> places;
    for (int index = 0; index < kStatusPanelCount; ++index) {
        const auto* panel =
            window.statusBar()->findChild<QLabel*>(QStringLiteral("Panel%1").arg(index));
        places.push_back(panel == nullptr ? QRect() : panel->geometry());
    }
    return places;
}

// The note joins the status bar beside the five panels: on the smallest screen every panel and
// the note still show whole, and no panel moves when the note comes or goes.
TEST(QtUiTest, TheWaitingNoteAndThePanelsFitTheStatusBarAt1024)
{
    WorkingFolder folder;
    QtUi ui;
    Workstation workstation(ui, folder.Setup());
    TMain window(workstation);
    window.resize(1024, 768);
    window.show();
    LetTheLayoutSettle();
    const std::vector<QRect> before = PanelPlaces(window);
    // Called on the window directly: this test attaches no window to the QtUi.
    window.ShowCommandWaiting(true);
    LetTheLayoutSettle();
    EXPECT_EQ(PanelPlaces(window), before);
    const QRect bar = window.statusBar()->rect();
    // Each visible label, mapped into the bar's coordinates, must lie inside the bar and be at
    // least as wide as its text in its own font, that is, not cut.
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>()) {
        if (!label->isVisible()) {
            continue;
        }
        const QRect place(label->mapTo(window.statusBar(), QPoint(0, 0)), label->size());
        EXPECT_TRUE(bar.contains(place)) << label->objectName().toStdString();
        EXPECT_GE(label->contentsRect().width(),
                  label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString();
    }
}

// Who is logged in, the remote assistance and the central database take what the panels leave.
// At 1024 the panels keep their places with everything on: the texts show whole in order of
// importance while the room lasts, the next is cut, the rest wait; on a wide screen all show.
TEST(QtUiTest, TheTextsAtTheRightOfTheStatusBarNeverPushThePanels)
{
    WorkingFolder folder;
    QtUi ui;
    Workstation workstation(ui, folder.Setup());
    TMain window(workstation);
    ui.AttachMainWindow(&window);
    window.resize(1024, 768);
    window.show();
    LetTheLayoutSettle();
    const auto label = [&window](const char* name) {
        return window.statusBar()->findChild<QLabel*>(QLatin1String(name));
    };
    const auto shown = [&](const char* name) {
        const QLabel* text = label(name);
        return text->isVisible() &&
               window.statusBar()->rect().contains(
                   QRect(text->mapTo(window.statusBar(), QPoint(0, 0)), text->size()));
    };
    const std::vector<QRect> before = PanelPlaces(window);
    // The panels stand left to right, each starting after the previous one ends.
    for (std::size_t index = 1; index < before.size(); ++index) {
        EXPECT_GT(before[index].left(), before[index - 1].right()) << "Panel" << index;
    }

    // Only the user is set; the database and remote assistance texts are empty.
    ui.ShowStatusBarTexts({.Database = {}, .User = "Anna (capoturno)", .RemoteAssistance = {}});
    LetTheLayoutSettle();
    EXPECT_EQ(PanelPlaces(window), before);
    EXPECT_TRUE(shown("UtenteCollegato"));
    EXPECT_EQ(label("UtenteCollegato")->text(), QStringLiteral("Anna (capoturno)"));

    ui.ShowStatusBarTexts({.Database = "Database centrale non raggiungibile",
                           .User = "Mario Rossi (capoturno)",
                           .RemoteAssistance = "Assistenza remota attiva fino alle 12:45"});
    // With all three texts and the note on at 1024, the note shows whole while the remote
    // assistance and database texts stay hidden.
    window.ShowCommandWaiting(true);
    LetTheLayoutSettle();
    EXPECT_EQ(PanelPlaces(window), before);
    EXPECT_TRUE(shown("CommandWaiting"));
    EXPECT_EQ(label("CommandWaiting")->text(), QString::fromUtf8("Attesa centralina…"));
    EXPECT_FALSE(label("AssistenzaRemota")->isVisible());
    EXPECT_FALSE(label("StatoDatabase")->isVisible());

    // The note gone, the user comes first, cut to the room.
    window.ShowCommandWaiting(false);
    LetTheLayoutSettle();
    EXPECT_EQ(PanelPlaces(window), before);
    EXPECT_FALSE(label("CommandWaiting")->isVisible());
    EXPECT_TRUE(shown("UtenteCollegato"));
    EXPECT_TRUE(label("UtenteCollegato")->text().startsWith(QStringLiteral("Mario")));
    // The cut user text ends in an ellipsis, U+2026.
    EXPECT_TRUE(label("UtenteCollegato")->text().endsWith(QChar(0x2026)));
    EXPECT_FALSE(label("StatoDatabase")->isVisible());

    // At 1920 there is room for all three texts in full.
    window.resize(1920, 1080);
    LetTheLayoutSettle();
    EXPECT_EQ(label("UtenteCollegato")->text(), QStringLiteral("Mario Rossi (capoturno)"));
    EXPECT_EQ(label("AssistenzaRemota")->text(),
              QStringLiteral("Assistenza remota attiva fino alle 12:45"));
    EXPECT_EQ(label("StatoDatabase")->text(),
              QStringLiteral("Database centrale non raggiungibile"));
    for (const char* name : {"UtenteCollegato", "AssistenzaRemota", "StatoDatabase"}) {
        EXPECT_TRUE(shown(name)) << name;
    }
}

// "Trasferimento in corso" is a window of its own over the main window: its label and a bar
// that moves without counting, up until the transfer ends, and again at the next one.
TEST(QtUiTest, TheTransferWindowStaysUpUntilTheTransferEnds)
{
    WorkingFolder folder;
    QtUi ui;
    Workstation workstation(ui, folder.Setup());
    TMain window(workstation);
    ui.AttachMainWindow(&window);
    window.resize(1024, 768);
    window.show();
    // Looked up by object name on each call, because the dialog no longer exists once the transfer
    // has ended.
    const auto transferWindow = [&window] {
        return window.findChild<QDialog*>(QStringLiteral("Trasferimento"));
    };
    // Two rounds check that the next transfer opens the window again after the first one closed
    // it.
    for (int transfer = 0; transfer < 2; ++transfer) {
        ui.ShowTransfer("Trasferimento in corso");
        QDialog* shown = transferWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Trasferimento in corso"));
        const auto* label = shown->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Trasferimento in corso"));
        EXPECT_GE(label->contentsRect().width(),
                  label->fontMetrics().horizontalAdvance(label->text()));
        const auto* bar = shown->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        // A maximum of 0 puts QProgressBar into its busy mode, moving without a count.
        EXPECT_EQ(bar->maximum(), 0) << "the unit says nothing of how far it got";
        // A picture is saved only when ORTAVEL_SCREENSHOTS names a folder; otherwise this step is
        // skipped.
        const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            view_tests::RunEventLoopFor(50);  // the bar under way in the picture
            EXPECT_TRUE(shown->grab().save(QDir(pictures).filePath("trasferimento.png")));
        }
        // An empty text ends the transfer; the window goes only as the event loop runs, hence the
        // wait for it.
        ui.ShowTransfer("");
        RunEventLoopUntil([&] { return transferWindow() == nullptr; }, kViewPatience,
                          "the transfer window gone");
        EXPECT_EQ(transferWindow(), nullptr);
    }
}

// With no window attached, the panel, window, timer and transfer calls must pass without effect or
// crash, while ShowCommandWaiting still acts on the application's cursor.
TEST(QtUiTest, CallsBeforeTheWindowIsAttachedAreHarmless)
{
    QtUi ui;
    ui.SetPanel(0, "Programma", PanelAlignment::Left);
    ui.MainWindowChanged();
    ui.StartTimer1();
    ui.CloseMainWindow();
    ui.ShowTransfer("Trasferimento in corso");
    ui.ShowTransfer("");
    ui.ShowCommandWaiting(true);
    ui.ShowCommandWaiting(true);  // said twice, undone once
    // The busy cursor is set on the application itself, so it appears even without a window.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    ui.ShowCommandWaiting(false);
    // One false clears the cursor entirely, so two true calls must not stack two overrides.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace ortavel
