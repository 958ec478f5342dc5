/*
 * Shows the HTML help pages in one window, which the static entry points find or create through
 * windowFor. windowFor looks up the folder holding the contents page. It reuses the window kept in
 * a function-local QPointer, or replaces that window when it was opened on another folder. The
 * constructor builds the buttons, the keyword panel and a QTextBrowser, and fills the list from
 * the keywords file. Typing in the filter runs filterKeywords, and choosing a keyword runs
 * openItem, which passes the item's stored target to openPage to be resolved against the folder.
 */
#include "app/mainwindow/helpwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace stampel {

namespace {

// Empty means the built-in search in helpDirectory; setHelpDirectory fills it.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

// The QPointer turns null when the window is deleted on close (WA_DeleteOnClose), so current()
// returns null and the next request builds a fresh window.
QPointer<HelpWindow>& openWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

// A folder counts only if the contents page is a regular file in it.
bool holdsContents(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(HelpWindow::contentsPageName())).isFile();
}

struct Keyword {
    QString text;
    QString target;  // page, optionally with "#anchor"
};

// An unreadable or missing file gives an empty list. Blank lines and lines starting with '#' are
// skipped, and each line is split at its first '|': "Rename | rules.html#undo" gives the keyword
// "Rename" and the target "rules.html#undo".
std::vector<Keyword> readKeywords(const QString& path)
{
    std::vector<Keyword> list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return list;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        // Catches both a line with no bar (-1) and one whose keyword part is empty (0).
        if (bar <= 0)
            continue;
        Keyword k{line.left(bar).trimmed(), line.mid(bar + 1).trimmed()};
        if (!k.text.isEmpty() && !k.target.isEmpty())
            list.push_back(std::move(k));
    }
    // The stable sort keeps the file's order for keywords equal apart from case, such as "Log" and
    // "log".
    std::stable_sort(list.begin(), list.end(), [](const Keyword& a, const Keyword& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return list;
}

}  // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* owner) : QWidget(owner, Qt::Window), folder_(folder)
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Stampel Help"));
    resize(780, 540);

    contentsButton_ = new QPushButton(tr("&Contents"), this);
    contentsButton_->setObjectName(QStringLiteral("helpContentsButton"));
    backButton_ = new QPushButton(tr("&Back"), this);
    backButton_->setObjectName(QStringLiteral("helpBackButton"));
    // Both start disabled; the browser's backwardAvailable and forwardAvailable signals enable
    // them once there is history.
    backButton_->setEnabled(false);
    forwardButton_ = new QPushButton(tr("&Forward"), this);
    forwardButton_->setObjectName(QStringLiteral("helpForwardButton"));
    forwardButton_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addStretch();

    auto* index = new QWidget(this);
    index->setObjectName(QStringLiteral("helpIndexPanel"));
    auto* prompt = new QLabel(tr("&Type a word to look for:"), index);
    filter_ = new QLineEdit(index);
    filter_->setObjectName(QStringLiteral("helpKeywordFilter"));
    filter_->setClearButtonEnabled(true);
    prompt->setBuddy(filter_);
    keywords_ = new QListWidget(index);
    keywords_->setObjectName(QStringLiteral("helpKeywordList"));
    auto* display = new QPushButton(tr("&Display"), index);
    display->setObjectName(QStringLiteral("helpDisplayButton"));
    auto* indexLayout = new QVBoxLayout(index);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(filter_);
    indexLayout->addWidget(keywords_, 1);
    indexLayout->addWidget(display);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Relative references in the pages, such as images, are looked up in the help folder.
    browser_->setSearchPaths({folder_});
    browser_->setOpenExternalLinks(true);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(index);
    split->addWidget(browser_);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // 250 + 530 matches the window's starting width of 780.
    split->setSizes({250, 530});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);

    connect(contentsButton_, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QPushButton::setEnabled);
    connect(filter_, &QLineEdit::textChanged, this, &HelpWindow::filterKeywords);
    // Return opens the item that filterKeywords made current, if any.
    connect(filter_, &QLineEdit::returnPressed, this, [this] { openItem(keywords_->currentItem()); });
    connect(keywords_, &QListWidget::itemActivated, this, &HelpWindow::openItem);
    connect(keywords_, &QListWidget::itemClicked, this, &HelpWindow::openItem);
    connect(display, &QPushButton::clicked, this, [this] { openItem(keywords_->currentItem()); });
    // Up and Down in the filter move through the list, so the keyboard
    // never has to leave the line being typed.
    filter_->installEventFilter(this);

    // The list is filled after the wiring, while the filter is still empty, so every keyword
    // starts out shown.
    loadKeywords();
}

QString HelpWindow::helpDirectory()
{
    // With an override set only that folder is tried, with no fall-back to the search below.
    if (!folderOverride().isEmpty())
        return holdsContents(folderOverride()) ? folderOverride() : QString();
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {programDir + QStringLiteral("/help"), programDir + QStringLiteral("/../share/stampel/help")}) {
        // cleanPath removes the "..", so a window can be matched by its folder string.
        const QString folder = QDir::cleanPath(candidate);
        if (holdsContents(folder))
            return folder;
    }
    return {};
}

void HelpWindow::setHelpDirectory(const QString& folder)
{
    folderOverride() = folder;
}

HelpWindow* HelpWindow::current()
{
    return openWindow().data();
}

HelpWindow* HelpWindow::windowFor(QWidget* owner)
{
    const QString folder = helpDirectory();
    if (folder.isEmpty())
        return nullptr;
    HelpWindow* window = openWindow().data();
    // Deleting the old window also nulls the QPointer; the new one below takes its place.
    if (window && window->folder_ != folder) {
        // The pages have moved since the window was opened: start afresh.
        delete window;
        window = nullptr;
    }
    if (!window) {
        // The window takes the owner of the call that first creates it; later calls reuse it
        // whatever owner they pass.
        window = new HelpWindow(folder, owner);
        openWindow() = window;
    }
    return window;
}

bool HelpWindow::showHelpContents(QWidget* owner)
{
    HelpWindow* window = windowFor(owner);
    if (!window)
        return false;
    window->showContents();
    window->present();
    return true;
}

bool HelpWindow::showHelpSearch(QWidget* owner)
{
    HelpWindow* window = windowFor(owner);
    if (!window)
        return false;
    window->showIndex();
    window->present();
    // Focus is set after presenting, so the first typed characters land in the filter.
    window->filter_->setFocus();
    return true;
}

void HelpWindow::present()
{
    // A minimised window needs showNormal; show alone would leave it minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpWindow::showContents()
{
    openPage(contentsPageName());
}

void HelpWindow::showIndex()
{
    filter_->clear();
    // Clearing the filter already runs filterKeywords with empty text, which unhides every keyword
    // and selects none.
    keywords_->setCurrentItem(nullptr);
    keywords_->clearSelection();
    keywords_->scrollToTop();
    // The contents page is loaded only on the window's first use; otherwise the page being read
    // stays.
    if (browser_->source().isEmpty())
        showContents();
}

void HelpWindow::loadKeywords()
{
    keywords_->clear();
    for (const Keyword& k : readKeywords(QDir(folder_).filePath(keywordsFileName()))) {
        auto* item = new QListWidgetItem(k.text, keywords_);
        // The target is kept under Qt::UserRole for openItem to read.
        item->setData(Qt::UserRole, k.target);
    }
}

// Filtering by "ren" over "Errors on rename" and "Rename rules" keeps both shown. "Rename rules"
// becomes current because it begins with the text, although "Errors on rename" comes first.
// Matching ignores case, and empty text matches every keyword.
void HelpWindow::filterKeywords(const QString& text)
{
    const QString wanted = text.trimmed();
    QListWidgetItem* best = nullptr;
    QListWidgetItem* firstShown = nullptr;
    for (int i = 0; i < keywords_->count(); ++i) {
        QListWidgetItem* item = keywords_->item(i);
        const bool shown = item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (!shown)
            continue;
        if (!firstShown)
            firstShown = item;
        if (!best && item->text().startsWith(wanted, Qt::CaseInsensitive))
            best = item;
    }
    if (wanted.isEmpty()) {
        keywords_->setCurrentItem(nullptr);
        return;
    }
    // A keyword that begins with what was typed is the likeliest one wanted.
    QListWidgetItem* chosen = best ? best : firstShown;
    keywords_->setCurrentItem(chosen);
    if (chosen)
        keywords_->scrollToItem(chosen);
}

void HelpWindow::openItem(QListWidgetItem* item)
{
    // A null or hidden item opens nothing.
    if (item && !item->isHidden())
        openPage(item->data(Qt::UserRole).toString());
}

void HelpWindow::openPage(const QString& target)
{
    const QUrl base = QUrl::fromLocalFile(QDir(folder_).absolutePath() + QLatin1Char('/'));
    const QUrl url = base.resolved(QUrl(target));
    // Choosing the keyword of the page already shown goes back to its place
    // on the page without adding a step to the Back history.
    if (url == browser_->source())
        browser_->scrollToAnchor(url.fragment());
    else
        browser_->setSource(url);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The original key event goes to the list, and returning true keeps the line edit from
            // also acting on it; every other key reaches the filter as usual.
            QCoreApplication::sendEvent(keywords_, event);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace stampel
