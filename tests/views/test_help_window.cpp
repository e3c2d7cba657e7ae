// The guide inside the program: its pictures shown and fitted to the window, its links followed
// in place with a way back, the desktop's browser only on request.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>
#include <fstream>

#include "live_view_support.h"
#include "workstation/ui/help_window.h"

namespace ortavel {
namespace {

using view_tests::kScreenHeight;
using view_tests::kScreenWidth;

// The sources of the pictures the page shows, as the document holds them.
QStringList PicturesShown(const QTextDocument& document)
{
    // Walks every fragment of every block and keeps the name of each image format, as written in
    // the page's source.
    QStringList pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                pictures.append(format.toImageFormat().name());
            }
        }
    }
    return pictures;
}

TEST(HelpWindowTest, TheGuideShowsEveryPictureFittedToTheWindow)
{
    HelpWindow window;
    // The guide given to the build, checked against the same screen size as the other views.
    window.ShowPage(ORTAVEL_GUIDE);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Guida dell'operatore - Ortavel"));
    EXPECT_LE(window.width(), kScreenWidth);
    EXPECT_LE(window.height(), kScreenHeight);

    auto* page = window.findChild<GuideBrowser*>(QStringLiteral("Pagina"));
    ASSERT_NE(page, nullptr);
    // With no pictures the test fails, since it would check nothing.
    const QStringList pictures = PicturesShown(*page->document());
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& picture : pictures) {
        // The image the document loaded for that name; a null image means it was not found.
        const QImage shown =
            page->document()->resource(QTextDocument::ImageResource, QUrl(picture)).value<QImage>();
        ASSERT_FALSE(shown.isNull()) << picture.toStdString();
        // A picture no wider than the visible area of the page is one fitted to the window.
        EXPECT_LE(shown.width(), page->viewport()->width()) << picture.toStdString();
    }
    const QString screenshots = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!screenshots.isEmpty()) {
        EXPECT_TRUE(window.grab().save(QDir(screenshots).filePath("guida_1024.png")));
    }
}

TEST(HelpWindowTest, LinksAreFollowedInPlaceAndIndietroAndIndiceLeadBack)
{
    QTemporaryDir folder;
    // The stream is a temporary, so each file is closed and complete before the window reads it.
    const auto write = [&folder](const char* name, const char* text) {
        std::ofstream(QDir(folder.path()).filePath(name).toStdString()) << text;
    };
    // The link is relative, resolved against the page that holds it.
    write("index.html", "<p>Indice della guida</p><a href=\"altra.html\">altra</a>");
    write("altra.html", "<p>Seconda pagina</p>");
    HelpWindow window;
    window.ShowPage(QDir(folder.path()).filePath("index.html").toStdString());
    auto* page = window.findChild<GuideBrowser*>(QStringLiteral("Pagina"));
    auto* back = window.findChild<QPushButton*>(QStringLiteral("Indietro"));
    auto* home = window.findChild<QPushButton*>(QStringLiteral("Indice"));
    ASSERT_TRUE(page && back && home);
    ASSERT_NE(window.findChild<QPushButton*>(QStringLiteral("ApriNelBrowser")), nullptr);
    // On the first page there is no history yet to go back to.
    EXPECT_FALSE(back->isEnabled());

    // Following a link stays in the window and adds to its history.
    page->setSource(QUrl(QStringLiteral("altra.html")));
    EXPECT_TRUE(page->toPlainText().contains("Seconda pagina"));
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_TRUE(page->toPlainText().contains("Indice della guida"));

    // "Indice" goes to the first page shown, not just one step back.
    page->setSource(QUrl(QStringLiteral("altra.html")));
    home->click();
    EXPECT_TRUE(page->toPlainText().contains("Indice della guida"));

    // Shown again, it starts over at the guide's first page.
    page->setSource(QUrl(QStringLiteral("altra.html")));
    // Showing a page again drops the history, so "Indietro" turns off.
    window.ShowPage(QDir(folder.path()).filePath("index.html").toStdString());
    EXPECT_TRUE(page->toPlainText().contains("Indice della guida"));
    EXPECT_FALSE(back->isEnabled());
}

}  // namespace
}  // namespace ortavel
