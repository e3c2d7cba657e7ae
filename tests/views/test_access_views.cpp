// The login and "Utenti" views: a refusal shown in the dialog with the PIN emptied and the
// dialog closing only on a user of the level asked; the users' table with its lock, a user
// added through the form, a refusal in the error box, removal on Yes. Both fit a 1024x768
// screen; with ORTAVEL_SCREENSHOTS naming a folder, they are saved there as pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "access/access_control.h"
#include "access/login_view_model.h"
#include "access/ui/login_dialog.h"
#include "access/ui/user_form_dialog.h"
#include "access/ui/users_dialog.h"
#include "access/users_view_model.h"
#include "lotdb/lot_database.h"
#include "operator/entry_gate.h"
#include "support/folder_users.h"
#include "support/recording_events.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::FolderUsers;

// 1024x768 is the size that SavePicture requires every view to fit.
const QSize kSmallScreen(1024, 768);

// The size checks always run; a picture is written only when ORTAVEL_SCREENSHOTS names a folder.
void SavePicture(QWidget& view, const char* name)
{
    EXPECT_LE(view.width(), kSmallScreen.width());
    EXPECT_LE(view.height(), kSmallScreen.height());
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(view.grab().save(QDir(pictures).filePath(QString::fromLatin1(name))));
    }
}

class AccessViewsTest : public ::testing::Test {
protected:
    // Three users are stored at the fixed time now, one per level, each with its own PIN, before
    // any test builds its views.
    AccessViewsTest()
    {
        UserStore users(*source.UserDatabase());
        users.Add("Mario Rossi", UserLevel::Tecnico, "1111", now);
        users.Add("Anna", UserLevel::Capoturno, "2222", now);
        users.Add("Ugo", UserLevel::Operatore, "3333", now);
    }

    // A missing widget is recorded as a failure but still returns null, and callers dereference
    // the result.
    template <class Widget>
    static Widget* Find(const QWidget& view, const char* name)
    {
        auto* widget = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Clearing first makes the typed text replace whatever the field held.
    static void TypeInto(const QWidget& view, const char* name, const QString& text)
    {
        auto* entry = Find<QLineEdit>(view, name);
        entry->clear();
        QTest::keyClicks(entry, text);
    }

    testing::TempFolder folder;
    FolderUsers source{folder.Path()};
    // A fixed clock makes lock times predictable. After the wrong PINs, Ugo's lock expiry shows as
    // "bloccato fino alle 10:31:05", one minute after now.
    LocalDateTime now{.year = 2026, .month = 3, .day = 2, .hour = 10, .minute = 30, .second = 5};
    testing::RecordingEvents events;
    // Members are built in declaration order, so source, now and events must be declared before
    // access, which uses them.
    AccessControl access{source, [this] { return now; }, events};
    testing::ScriptedUi ui;
    EntryGate gate{ui};
};

TEST_F(AccessViewsTest, LoginShowsTheRefusalAndClosesOnlyForTheLevelAsked)
{
    // The model asks for a Tecnico, so a correct login at a lower level must still be refused.
    LoginViewModel model(access, UserLevel::Tecnico);
    LoginDialog dialog(model, gate);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Accedi"));
    EXPECT_EQ(Find<QLabel>(dialog, "LivelloRichiesto")->text(),
              QStringLiteral("Questa voce richiede un utente di livello tecnico."));
    EXPECT_EQ(Find<QLineEdit>(dialog, "PIN")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Find<QLabel>(dialog, "Messaggio")->isVisible());

    // The lowercase name is still matched, since the refusal is about the PIN and gives the
    // attempts left.
    TypeInto(dialog, "Utente", QStringLiteral("mario rossi"));
    TypeInto(dialog, "PIN", QStringLiteral("12a34"));  // the letter is kept out
    EXPECT_EQ(model.Pin(), "1234");
    QTest::mouseClick(Find<QPushButton>(dialog, "Accedi"), Qt::LeftButton);
    // A refusal keeps the dialog open, empties the PIN and keeps the user name.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Find<QLabel>(dialog, "Messaggio")->text(),
              QStringLiteral("PIN errato: ancora 4 tentativi"));
    EXPECT_TRUE(Find<QLabel>(dialog, "Messaggio")->isVisible());
    EXPECT_EQ(Find<QLineEdit>(dialog, "PIN")->text(), QString());
    EXPECT_EQ(Find<QLineEdit>(dialog, "Utente")->text(), QStringLiteral("mario rossi"));
    SavePicture(dialog, "accedi_1024.png");

    // Anna's PIN is right but her level is Capoturno, so the dialog stays open with the level
    // message.
    TypeInto(dialog, "Utente", QStringLiteral("Anna"));
    TypeInto(dialog, "PIN", QStringLiteral("2222"));
    QTest::keyClick(Find<QLineEdit>(dialog, "PIN"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Find<QLabel>(dialog, "Messaggio")->text(),
              QStringLiteral("Questa voce richiede un utente di livello tecnico."));

    TypeInto(dialog, "Utente", QStringLiteral("Mario Rossi"));
    TypeInto(dialog, "PIN", QStringLiteral("1111"));
    QTest::keyClick(Find<QLineEdit>(dialog, "PIN"), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(access.StatusText(), "Mario Rossi (tecnico)");
}

// Fills the form that the next button opens, and confirms it.
void FillNextForm(const QString& name, const QString& level, const QString& pin,
                  const QString& again)
{
    // The button opens a modal form that runs its own event loop. A zero-delay timer queued before
    // the click fires inside that loop, when the form is the active modal widget.
    QTimer::singleShot(0, [=] {
        auto* form = dynamic_cast<UserFormDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // Each field is filled only if the form has it, so the same helper works for the
        // level-change form, which is given empty name and PIN.
        if (auto* entry = form->findChild<QLineEdit*>(QStringLiteral("Nome"))) {
            entry->setText(name);
        }
        if (auto* choice = form->findChild<QComboBox*>(QStringLiteral("Livello"))) {
            choice->setCurrentText(level);
        }
        if (auto* entry = form->findChild<QLineEdit*>(QStringLiteral("PIN"))) {
            entry->setText(pin);
            form->findChild<QLineEdit*>(QStringLiteral("RipetiPIN"))->setText(again);
        }
        // Accepting stands for the operator confirming the form.
        form->accept();
    });
}

TEST_F(AccessViewsTest, UsersShowsTheLockAndAddsChangesAndRemovesThroughItsButtons)
{
    // kMaxWrongPins wrong PINs lock Ugo, which gives the table a lock to show.
    for (int attempt = 0; attempt < kMaxWrongPins; ++attempt) {
        access.Login("Ugo", "0000");
    }
    // A tecnico logs in before the users' model is built.
    ASSERT_TRUE(access.Login("Mario Rossi", "1111").Accepted);
    UsersViewModel model(access, ui, [this] { return now; });
    UsersDialog dialog(model, gate);
    dialog.show();
    auto* table = Find<QTableWidget>(dialog, "Elenco");
    const auto cell = [table](int row, int column) { return table->item(row, column)->text(); };
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Stato"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Ugo"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("bloccato fino alle 10:31:05"));
    EXPECT_EQ(Find<QPushButton>(dialog, "Nuovo")->text(), QString::fromUtf8("Nuovo…"));
    SavePicture(dialog, "utenti_1024.png");

    FillNextForm(QStringLiteral("Bruno"), QStringLiteral("capoturno"), QStringLiteral("4444"),
                 QStringLiteral("4444"));
    QTest::mouseClick(Find<QPushButton>(dialog, "Nuovo"), Qt::LeftButton);
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Bruno"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("capoturno"));
    // The user just added becomes the current row.
    EXPECT_EQ(table->currentRow(), 1);

    // A name taken: the error box, and the table as it was.
    FillNextForm(QStringLiteral("BRUNO"), QStringLiteral("operatore"), QStringLiteral("5555"),
                 QStringLiteral("5555"));
    QTest::mouseClick(Find<QPushButton>(dialog, "Nuovo"), Qt::LeftButton);
    ASSERT_FALSE(ui.Shown.empty());
    EXPECT_TRUE(ui.Shown.back().starts_with("ERROR ")) << ui.Shown.back();
    EXPECT_EQ(table->rowCount(), 4);

    // After Bruno's insertion, row 3 is Ugo, whose level is changed to tecnico.
    table->selectRow(3);
    FillNextForm({}, QStringLiteral("tecnico"), {}, {});
    QTest::mouseClick(Find<QPushButton>(dialog, "CambiaLivello"), Qt::LeftButton);
    EXPECT_EQ(cell(3, 1), QStringLiteral("tecnico"));

    table->selectRow(1);
    // Yes is queued before the click, since the removal asks for confirmation first.
    ui.Answers.push_back(true);
    QTest::mouseClick(Find<QPushButton>(dialog, "Elimina"), Qt::LeftButton);
    EXPECT_EQ(ui.Shown.back(), "ASK Eliminare l'utente Bruno?");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Mario Rossi"));
}

}  // namespace
}  // namespace ortavel
