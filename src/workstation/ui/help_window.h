// The operator's guide inside the program: a window of its own over the main window, with the
// guide's pictures fitted to its width, its links followed in place, "Indietro" and "Indice",
// and "Apri nel browser" for the desktop's browser, which the program does not need.
#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <filesystem>

class QPushButton;

namespace ortavel {

// Shows pictures at most as wide as the page, as the guide's own style asks of a browser.
class GuideBrowser : public QTextBrowser {
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page from its start and brings the window to the front.
    void ShowPage(const std::filesystem::path& page);

private:
    void OpenInBrowser();

    QUrl home_;
    GuideBrowser* browser_;
    QPushButton* back_;
};

}  // namespace ortavel
