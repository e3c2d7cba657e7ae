// "Allarmi": a row per standing alarm in red while it holds and grey once cleared, "Riconosci"
// on the selected row, "Riconosci tutti", and the table following the alarms while it is open.
// With ORTAVEL_SCREENSHOTS naming a folder, the list is saved there as a picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "supervision/alarm_board.h"
#include "supervision/alarm_list_model.h"
#include "supervision/ui/alarm_list_dialog.h"
#include "test_gate.h"

namespace ortavel {
namespace {

using view_tests::TestGate;

class NoEvents : public EventSink {
public:
    void Record(EventKind, EventSeverity, std::string_view) override {}
};

// Redraws the open list on every change, as the workstation does.
class ListRedraw : public AlarmDisplay {
public:
    void AlarmChanged(const AlarmChange&) override
    {
        if (Dialog != nullptr) {
            Dialog->Redraw();
        }
    }
    AlarmListDialog* Dialog = nullptr;
};

class AlarmListTest : public ::testing::Test {
protected:
    AlarmListTest()
    {
        board_.Set(AlarmCondition::UnitSilent, true);
        now_.minute = 20;
        board_.Set(AlarmCondition::ColourUnreachable, true);
        now_.minute = 25;
        board_.Set(AlarmCondition::ColourUnreachable, false);
        now_.minute = 30;
        board_.Set(AlarmCondition::CentralDatabaseUnreachable, true);
        redraw_.Dialog = &dialog_;
        dialog_.Redraw();
        dialog_.show();
    }

    QTableWidget* Table() const { return dialog_.findChild<QTableWidget*>("Elenco"); }
    QPushButton* Button(const char* name) const
    {
        return dialog_.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString Cell(int row, int column) const { return Table()->item(row, column)->text(); }
    QColor Colour(int row) const { return Table()->item(row, 1)->foreground().color(); }

    NoEvents events_;
    ListRedraw redraw_;
    LocalDateTime now_{2026, 3, 2, 14, 5, 0};
    AlarmBoard board_{events_, redraw_, [this] { return now_; }};
    AlarmListModel model_{board_};
    AlarmListDialog dialog_{model_, TestGate()};
};

TEST_F(AlarmListTest, ShowsEachStandingAlarmOldestFirstRedWhileItHolds)
{
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Allarmi"));
    ASSERT_EQ(Table()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("attivo"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Centralina non risponde"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("02/03/2026 14:05:00"));
    EXPECT_EQ(Cell(0, 3), QString());
    EXPECT_EQ(Cell(1, 0), QStringLiteral("rientrato"));
    EXPECT_EQ(Cell(1, 1), QString::fromUtf8("Unità colore non raggiungibile"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("02/03/2026 14:25:00"));
    EXPECT_EQ(Colour(0), QColor(0xb0, 0x00, 0x00));
    EXPECT_EQ(Colour(1), QColor(0x60, 0x60, 0x60));

    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(dialog_.grab().save(QDir(pictures).filePath("allarmi_1024.png")));
    }
}

TEST_F(AlarmListTest, RiconosciTakesTheSelectedRowAndTuttiTheRest)
{
    // The cleared one goes once seen; the one that holds stays, acknowledged.
    Table()->selectRow(1);
    QTest::mouseClick(Button("Riconosci"), Qt::LeftButton);
    EXPECT_EQ(board_.State(AlarmCondition::ColourUnreachable), AlarmState::Normal);
    ASSERT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Database centrale non raggiungibile"));

    Table()->selectRow(0);
    QTest::mouseClick(Button("Riconosci"), Qt::LeftButton);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("riconosciuto"));
    EXPECT_EQ(board_.State(AlarmCondition::CentralDatabaseUnreachable),
              AlarmState::ActiveUnacknowledged);

    QTest::mouseClick(Button("RiconosciTutti"), Qt::LeftButton);
    EXPECT_EQ(board_.State(AlarmCondition::CentralDatabaseUnreachable),
              AlarmState::ActiveAcknowledged);
    EXPECT_FALSE(board_.OldestUnacknowledged());

    // Both clear while the list is open: it empties, and its buttons have nothing to do.
    board_.Set(AlarmCondition::UnitSilent, false);
    board_.Set(AlarmCondition::CentralDatabaseUnreachable, false);
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_FALSE(Button("Riconosci")->isEnabled());
    EXPECT_FALSE(Button("RiconosciTutti")->isEnabled());
}

}  // namespace
}  // namespace ortavel
