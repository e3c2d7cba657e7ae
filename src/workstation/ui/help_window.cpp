#include "workstation/ui/help_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ortavel {

namespace {

// Fits a 1024x768 screen under a window manager's title bar.
constexpr QSize kStartSize(900, 660);
// Room beside a picture for the page's margins and the vertical scroll bar.
constexpr int kPictureMargin = 40;

}  // namespace

QVariant GuideBrowser::loadResource(int type, const QUrl& name)
{
    QVariant resource = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource) {
        return resource;
    }
    QImage picture;
    if (resource.canConvert<QImage>()) {
        picture = resource.value<QImage>();
    } else if (resource.canConvert<QByteArray>()) {
        picture.loadFromData(resource.toByteArray());
    }
    const int widest = viewport()->width() - kPictureMargin;
    if (picture.isNull() || picture.width() <= widest || widest <= 0) {
        return resource;
    }
    return picture.scaledToWidth(widest, Qt::SmoothTransformation);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Guida"));
    setWindowTitle(QStringLiteral("Guida dell'operatore - Ortavel"));
    // Open or not, it never keeps the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    browser_ = new GuideBrowser;
    browser_->setObjectName(QStringLiteral("Pagina"));
    // Links within the guide are followed here; any other goes to the desktop.
    browser_->setOpenExternalLinks(true);

    back_ = new QPushButton(QStringLiteral("Indietro"));
    back_->setObjectName(QStringLiteral("Indietro"));
    back_->setEnabled(false);
    auto* home = new QPushButton(QStringLiteral("Indice"));
    home->setObjectName(QStringLiteral("Indice"));
    auto* external = new QPushButton(QStringLiteral("Apri nel browser"));
    external->setObjectName(QStringLiteral("ApriNelBrowser"));
    auto* close = new QPushButton(QStringLiteral("Chiudi"));
    close->setObjectName(QStringLiteral("Chiudi"));

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(home, &QPushButton::clicked, this, [this] { browser_->setSource(home_); });
    connect(external, &QPushButton::clicked, this, &HelpWindow::OpenInBrowser);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(home);
    buttons->addStretch();
    buttons->addWidget(external);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addLayout(buttons);

    QSize size = kStartSize;
    if (const QScreen* screen = this->screen()) {
        size = size.boundedTo(screen->availableSize());
    }
    resize(size);
}

void HelpWindow::ShowPage(const std::filesystem::path& page)
{
    home_ = QUrl::fromLocalFile(QString::fromStdString(page.string()));
    show();
    // Loaded once the window has its width, so that the pictures fit it; shown again, the guide
    // starts over at its first page.
    browser_->setSource(home_);
    browser_->reload();
    browser_->clearHistory();
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    raise();
    activateWindow();
}

void HelpWindow::OpenInBrowser()
{
    QUrl page = browser_->source();
    if (page.isEmpty()) {
        page = home_;
    }
    QDesktopServices::openUrl(page);
}

}  // namespace ortavel
