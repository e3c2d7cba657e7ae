/*
 * Drives the delivery-note editor dialog (TNewBolla) over a NoteEditorModel built on an archive
 * and a program store in a temporary folder. Each test types into named fields or clicks
 * checkboxes, then checks both the widget and the model, so a passing test shows that edits reach
 * the model and that recomputed values come back to the widgets. The first test writes a note,
 * loads it and recalculates before the dialog exists, so the fields open on computed totals. The
 * second starts a new note in editing mode and shows the window, so focus, Tab and Esc behave as
 * they do for an operator.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "config/machine_config.h"
#include "notes/note_editor.h"
#include "notes/ui/note_editor_dialog.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"
#include "views/view_test_support.h"

namespace ortavel {
namespace {

TEST(NoteEditorDialogTest, TypingReachesTheModelAndRecomputedTotalsAreLockedOnYellow)
{
    testing::TempFolder folder;
    testing::ScriptedUi ui;
    NoteArchive archive(folder.Path());
    ProgramStore store(folder / "programmi.lm3");
    DeliveryNote note;
    // Every calibre total is set to "0" except the first, so only TotC1 has a weight to show.
    note.CalibreTotal.fill("0");
    note.CalibreTotal[0] = "3000";
    note.BenchReject = "1000";
    note.SelectionReject = "0";
    // LoadNoteIntoEditor(1) reads from the archive, so the note must be written there under number
    // 1 first.
    archive.WriteNote(1, note);
    MachineConfig config;
    NoteEditorModel model(ui, archive, store, note, config);
    ASSERT_TRUE(model.LoadNoteIntoEditor(1).Loaded);
    // Recalculating before the dialog is built makes its first draw show the computed totals, such
    // as "   3,0" in TotC1.
    model.RecalculateNoteView();
    TNewBolla dialog(model, view_tests::TestGate());

    auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("Numero"));
    ASSERT_NE(number, nullptr);
    number->clear();
    // Seven digits are typed but the field keeps six, so the field itself drops the seventh key;
    // the model holds the same six.
    QTest::keyClicks(number, QStringLiteral("1234567"));
    EXPECT_EQ(number->text(), QStringLiteral("123456"));
    EXPECT_EQ(model.Text("Numero"), "123456");

    auto* total = dialog.findChild<QLineEdit*>(QStringLiteral("TotC1"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("   3,0"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("Kg / Calibro"));

    auto* partita = dialog.findChild<QCheckBox*>(QStringLiteral("Corr"));
    auto* scarto = dialog.findChild<QCheckBox*>(QStringLiteral("Pes"));
    ASSERT_TRUE(partita != nullptr && scarto != nullptr);
    partita->click();  // no lot total: the option stays off
    EXPECT_FALSE(partita->isChecked());
    EXPECT_TRUE(total->isEnabled());
    // Ticking Pes disables TotC1, paints its disabled background yellow and puts the recomputed
    // value into it.
    scarto->click();
    EXPECT_TRUE(scarto->isChecked());
    EXPECT_FALSE(total->isEnabled());
    EXPECT_EQ(total->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(total->text(), QStringLiteral("       2"));

    // It fits the smallest screen with a window manager's title bar above it.
    constexpr int kTitleBarAllowance = 40;
    EXPECT_LE(dialog.sizeHint().height(), view_tests::kScreenHeight - kTitleBarAllowance);
    // A picture is saved only when ORTAVEL_SCREENSHOTS names a folder; the size check above always
    // runs.
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        dialog.show();
        EXPECT_TRUE(dialog.grab().save(QDir(pictures).filePath("nuova_bolla.png")));
    }
}

// A new note: a weight field takes the focus with its value selected, so typing replaces it;
// Esc with changes asks, and No keeps the editor open.
TEST(NoteEditorDialogTest, TypingReplacesAFocusedWeightAndEscWithChangesAsks)
{
    testing::TempFolder folder;
    testing::ScriptedUi ui;
    NoteArchive archive(folder.Path());
    ProgramStore store(folder / "programmi.lm3");
    DeliveryNote note;
    MachineConfig config;
    NoteEditorModel model(ui, archive, store, note, config);
    // ResetForNewNote and then BeginEditing put the model into editing a fresh note before the
    // dialog reads it.
    model.ResetForNewNote();
    model.BeginEditing();
    TNewBolla dialog(model, view_tests::TestGate());
    dialog.show();
    // The window must be active before keys are sent, or Tab and the key clicks would not reach
    // the fields.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    for (const char* component : {"TotC1", "Pesato", "TotalePart"}) {
        SCOPED_TRACE(component);
        auto* entry = dialog.findChild<QLineEdit*>(QString::fromLatin1(component));
        ASSERT_NE(entry, nullptr);
        // Reaching the field by Tab selects its value, so "123" replaces it instead of being
        // appended; the model must then hold exactly "123".
        ASSERT_TRUE(view_tests::TabInto(*entry));
        QTest::keyClicks(entry, QStringLiteral("123"));
        EXPECT_EQ(model.Text(component), "123");
    }

    // No comes first because it keeps the editor open for the Yes round; after Yes the dialog is
    // hidden.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        const view_tests::MessageBoxAnswerer answerer(answer);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Each Esc must raise exactly one question.
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].Text, QStringLiteral("Uscire senza salvare le modifiche?"));
        EXPECT_EQ(dialog.isVisible(), answer == QMessageBox::No);
    }
}

}  // namespace
}  // namespace ortavel
