// The remote technician's panel (Frame3) alone over a workstation's session, and in the main
// window on a 1024 x 768 screen. With ORTAVEL_SCREENSHOTS naming a folder, the main window with
// the panel is saved there as a picture.
#include "remote/ui/remote_panel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <string>
#include <vector>

#include "base/text.h"
#include "support/scripted_ui.h"
#include "view_test_support.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using view_tests::MessageBoxAnswerer;
using view_tests::WorkingFolder;
using Lines = std::vector<std::string>;

const QSize kSmallScreen(1024, 768);

// The connection of the last technician's visit.
RemoteConnectionId technician = 0;

// A technician connects and logs in, the last one having left, then sends each text to Memo1
// with "print".
void TechnicianWrites(RemoteSession& session, const std::vector<std::string>& texts)
{
    session.ConnectionClosed(technician);
    ++technician;
    session.Receive(technician, std::string(kRemoteGreeting) + "\r\n", "127.0.0.1:40000");
    for (const std::string& text : texts) {
        session.Receive(technician, "print " + text + "\r\n", "127.0.0.1:40000");
    }
}

QPlainTextEdit* Memo(const QWidget& parent, const char* name)
{
    return parent.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
}

// The panel shown, as it is while a technician is connected.
class RemotePanelTest : public ::testing::Test {
protected:
    RemotePanelTest()
    {
        panel.resize(600, 180);
        TechnicianWrites(session, {});
        panel.Refresh();
    }

    // The operator's keys in Memo2; a letter beyond ASCII comes as the keyboard gives it, text
    // without a key code of its own.
    void Type(const std::string& utf8)
    {
        for (const QChar letter : QString::fromUtf8(utf8)) {
            if (letter.unicode() < 128) {
                QTest::keyClick(memo2, letter.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, memo2, Qt::Key_unknown, QString(letter),
                                    Qt::NoModifier);
            }
        }
    }
    void Enter() { QTest::keyClick(memo2, Qt::Key_Return); }

    WorkingFolder folder;
    testing::ScriptedUi ui;
    Workstation workstation{ui, folder.Setup()};
    RemoteSession& session = workstation.Remote().Session();
    RemotePanel panel{session, workstation.Gate()};
    QPlainTextEdit* memo1 = Memo(panel, "Memo1");
    QPlainTextEdit* memo2 = Memo(panel, "Memo2");
};

TEST_F(RemotePanelTest, ShownOnlyWhileTheModelSaysVisible)
{
    EXPECT_EQ(panel.objectName(), "Frame3");
    EXPECT_FALSE(panel.isHidden());
    session.ConnectionClosed(technician);
    panel.Refresh();
    EXPECT_TRUE(panel.isHidden());
    TechnicianWrites(session, {});
    panel.Refresh();
    EXPECT_FALSE(panel.isHidden());
    session.Receive(technician, "exit\r\n", "127.0.0.1:40000");
    panel.Refresh();
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(RemotePanelTest, HeadingsOverAReadOnlyMemo1AndAnEditableMemo2)
{
    ASSERT_NE(memo1, nullptr);
    ASSERT_NE(memo2, nullptr);
    EXPECT_TRUE(memo1->isReadOnly());
    EXPECT_FALSE(memo2->isReadOnly());
    QStringList headings;
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        headings.append(label->text());
    }
    EXPECT_EQ(headings,
              QStringList({"COMUNICAZIONI DAL TECNICO REMOTO", "MESSAGGI AL TECNICO REMOTO"}));
}

TEST_F(RemotePanelTest, Memo1ShowsTheModelsLinesScrolledToTheNewest)
{
    TechnicianWrites(session, {"Buongiorno", "controllo la bilancia"});
    panel.Refresh();
    EXPECT_EQ(memo1->toPlainText(), "Login from Remote\nBuongiorno\ncontrollo la bilancia");

    std::vector<std::string> many;
    for (int line = 1; line <= 40; ++line) {
        many.push_back("riga " + std::to_string(line));
    }
    many.push_back("qualità"_cp);
    TechnicianWrites(session, many);
    panel.Refresh();
    EXPECT_TRUE(memo1->toPlainText().startsWith("Login from Remote\nriga 1\n"))
        << "a new login clears what the last technician wrote";
    EXPECT_TRUE(memo1->toPlainText().endsWith(QString::fromUtf8("riga 40\nqualità")));
    const QScrollBar* scroll = memo1->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

// Past its bound Memo1 drops its oldest lines, as the model does, one new line at a time; a new
// login shows the new visit's lines alone.
TEST_F(RemotePanelTest, Memo1KeepsTheModelsBoundAndFollowsEachLineAndLogin)
{
    std::vector<std::string> many;
    for (std::size_t line = 1; line <= kMostMemoLines + 20; ++line) {
        many.push_back(std::to_string(line));
    }
    TechnicianWrites(session, {"primo"});
    panel.Refresh();
    for (const std::string& text : many) {
        session.Receive(technician, "print " + text + "\r\n", "127.0.0.1:40000");
        panel.Refresh();
    }
    EXPECT_EQ(memo1->blockCount(), static_cast<int>(kMostMemoLines));
    const QStringList shown = memo1->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(shown.front(), "21");
    EXPECT_EQ(shown.back(), QString::number(kMostMemoLines + 20));

    TechnicianWrites(session, {"secondo"});
    panel.Refresh();
    EXPECT_EQ(memo1->toPlainText(), "Login from Remote\nsecondo");
}

// What the operator types, and the Enters pressed, as the model holds them: the empty line
// Enter leaves at the end is no line of the message, empty lines within it are.
TEST_F(RemotePanelTest, TypingReachesTheModelAndEnterOffersTheLinesWritten)
{
    struct Case {
        const char* Name;
        std::vector<const char*> Keys;  // "\n" is Enter
        Lines Memo2;
        int Ready;
    };
    const std::vector<Case> cases{
        {"typing only", {"buongiorno"}, {"buongiorno"}, 0},
        {"one line sent", {"buongiorno", "\n"}, {"buongiorno"}, 1},
        {"two lines", {"prima", "\n", "seconda", "\n"}, {"prima", "seconda"}, 2},
        {"a third being typed",
         {"prima", "\n", "seconda", "\n", "ter"},
         {"prima", "seconda", "ter"},
         2},
        {"Enter twice", {"prima", "\n", "\n"}, {"prima"}, 1},
        {"an empty line within", {"prima", "\n", "\n", "terza", "\n"}, {"prima", "", "terza"}, 3},
        {"accents", {"qualità", "\n"}, {"qualità"_cp}, 1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        memo2->clear();
        session.Panel().OperatorLinesReady = 0;
        for (const char* keys : testCase.Keys) {
            if (std::string(keys) == "\n") {
                Enter();
            } else {
                Type(keys);
            }
        }
        EXPECT_EQ(session.Panel().Memo2, testCase.Memo2);
        EXPECT_EQ(session.Panel().OperatorLinesReady, testCase.Ready);
    }
}

// The operator's text already says what the model holds: a redraw leaves it alone, the new
// line of the last Enter and the cursor on it included.
TEST_F(RemotePanelTest, ARedrawKeepsTheOperatorsText)
{
    Type("prima");
    Enter();
    panel.Refresh();
    EXPECT_EQ(memo2->toPlainText(), "prima\n");
    EXPECT_EQ(memo2->textCursor().position(), 6);
    Type("seconda");
    EXPECT_EQ(memo2->toPlainText(), "prima\nseconda");
}

// "read " takes the offered lines away; the line being typed stays, the cursor with it.
TEST_F(RemotePanelTest, LinesSentToTheTechnicianLeaveMemo2)
{
    TechnicianWrites(session, {});
    Type("uno");
    Enter();
    Type("due");
    Enter();
    Type("tr");
    EXPECT_EQ(session.Receive(technician, "read \r\n", "127.0.0.1:40000").Lines,
              (Lines{"read uno", "read due", "OK"}));
    panel.Refresh();
    EXPECT_EQ(memo2->toPlainText(), "tr");
    Type("e");
    EXPECT_EQ(session.Panel().Memo2, Lines{"tre"});

    Enter();
    session.Receive(technician, "read \r\n", "127.0.0.1:40000");
    panel.Refresh();
    EXPECT_EQ(memo2->toPlainText(), "");
    EXPECT_TRUE(session.Panel().Memo2.empty());
}

// The main window as the program builds it: the panel below the frames once a technician
// connects, with every row of either frame still above it on a small screen.
class RemotePanelInMainWindowTest : public ::testing::Test {
protected:
    RemotePanelInMainWindowTest()
    {
        ui_.AttachMainWindow(&window_);
        ui_.AttachGate(&workstation_.Gate());
        window_.resize(kSmallScreen);
        window_.show();
        workstation_.Gate().Run([this] { workstation_.FormShow(); });
    }

    RemotePanel* Panel() const { return window_.findChild<RemotePanel*>("Frame3"); }

    WorkingFolder folder_;
    MessageBoxAnswerer answerer_;
    QtUi ui_;
    Workstation workstation_{ui_, folder_.Setup()};
    TMain window_{workstation_};
};

TEST_F(RemotePanelInMainWindowTest, PanelJoinsBelowTheFramesWhenATechnicianConnects)
{
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->isVisible());

    RemoteSession& session = workstation_.Remote().Session();
    TechnicianWrites(session, {"Buongiorno, sono il tecnico dell'assistenza.",
                               "Mi collego per controllare la calibrazione delle celle.",
                               "Per favore fermate la linea 2 per qualche minuto."});
    ui_.MainWindowChanged();
    QPlainTextEdit* memo2 = Memo(window_, "Memo2");
    QTest::keyClicks(memo2, QStringLiteral("Linea 2 ferma, procedete pure."));
    QTest::keyClick(memo2, Qt::Key_Return);
    QTest::keyClicks(memo2, QStringLiteral("Il lotto riparte alle 15"));
    ASSERT_TRUE(Panel()->isVisible());
    EXPECT_EQ(session.Panel().OperatorLinesReady, 1);

    const QPixmap picture = window_.grab();
    EXPECT_EQ(picture.size(), kSmallScreen);
    const QRect panel(Panel()->mapTo(&window_, QPoint(0, 0)), Panel()->size());
    EXPECT_TRUE(window_.rect().contains(panel));
    EXPECT_GE(panel.width(), kSmallScreen.width() - 10);

    auto* frames = window_.findChild<QStackedWidget*>("Frames");
    for (const int shown : {0, 1}) {
        frames->setCurrentIndex(shown);
        QWidget* frame = frames->currentWidget();
        SCOPED_TRACE(frame->objectName().toStdString());
        for (const QWidget* widget : frame->findChildren<QWidget*>()) {
            if (!widget->isVisible()) {
                continue;
            }
            const QRect placed(widget->mapTo(&window_, QPoint(0, 0)), widget->size());
            EXPECT_LE(placed.bottom(), panel.top()) << widget->objectName().toStdString();
        }
    }
    frames->setCurrentIndex(0);

    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(
            window_.grab().save(QDir(pictures).filePath(QStringLiteral("tecnico_remoto.png"))));
    }
}

}  // namespace
}  // namespace ortavel
