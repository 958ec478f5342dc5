// The help window and the help pages themselves.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "app/mainwindow/helpwindow.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"

using namespace stampel;

namespace {

const QString kPages = QStringLiteral(STAMPEL_HELP_SOURCE_DIR);

// Returns an empty string when the file cannot be opened. The link check below therefore reads an
// empty result as "no such page".
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Looks up a named child of the open help window. It yields null when no window is open, and also
// when no child has that name.
template <typename T>
T* part(const char* name)
{
    HelpWindow* w = HelpWindow::current();
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Collects the texts of the keyword list items that the filter has not hidden. The result is empty
// when there is no window or no list.
QStringList visibleKeywords()
{
    QStringList out;
    auto* list = part<QListWidget>("helpKeywordList");
    for (int i = 0; list && i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            out << list->item(i)->text();
    return out;
}

}  // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Every test reads the real pages unless it points the window elsewhere. The scripted
        // message boxes answer by script instead of waiting for a person.
        HelpWindow::setHelpDirectory(kPages);
        MessageBoxes::startScript();
    }

    void cleanup()
    {
        // The window is deleted before the directory is reset, so the next test starts with no
        // current window. Any message box or visible top-level widget left by a test fails it
        // here.
        delete HelpWindow::current();
        HelpWindow::setHelpDirectory({});
        QVERIFY(MessageBoxes::shown().empty());
        MessageBoxes::stopScript();
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    void contents_opensTheWindowOnTheContentsPage()
    {
        QWidget owner;
        QVERIFY(HelpWindow::showHelpContents(&owner));
        HelpWindow* window = HelpWindow::current();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->parentWidget(), &owner);
        QCOMPARE(part<QTextBrowser>("helpBrowser")->source().fileName(), QStringLiteral("index.html"));
        QVERIFY(part<QTextBrowser>("helpBrowser")->toPlainText().contains("Stampel Help"));

        // Asked again after wandering off, the same window goes back to the contents.
        QTest::keyClicks(part<QLineEdit>("helpKeywordFilter"), QStringLiteral("Tray menu"));
        // Return opens the keyword that the typed text selected. "Tray menu" leads to tray.html.
        QTest::keyClick(part<QLineEdit>("helpKeywordFilter"), Qt::Key_Return);
        QCOMPARE(part<QTextBrowser>("helpBrowser")->source().fileName(), QStringLiteral("tray.html"));
        // The second call reuses the same window and sends it back to index.html instead of
        // opening another.
        QVERIFY(HelpWindow::showHelpContents(&owner));
        QCOMPARE(HelpWindow::current(), window);
        QCOMPARE(part<QTextBrowser>("helpBrowser")->source().fileName(), QStringLiteral("index.html"));
    }

    void search_showsTheKeywordIndexWithNoKeywordChosen()
    {
        QVERIFY(HelpWindow::showHelpSearch(nullptr));
        auto* filter = part<QLineEdit>("helpKeywordFilter");
        auto* list = part<QListWidget>("helpKeywordList");
        QVERIFY(filter && list);
        QVERIFY(part<QWidget>("helpIndexPanel")->isVisible());
        // The index lists more than 20 keywords. None is selected until something is typed.
        QVERIFY(list->count() > 20);
        QCOMPARE(list->currentItem(), nullptr);

        // Typing narrows the list and picks the keyword that begins with the text.
        QTest::keyClicks(filter, QStringLiteral("tray"));
        const QStringList shown = visibleKeywords();
        QVERIFY(!shown.isEmpty());
        for (const QString& k : shown)
            QVERIFY2(k.contains("tray", Qt::CaseInsensitive), qPrintable(k));
        // Among the matches, the selected keyword is one that begins with the text, not just one
        // that contains it.
        QVERIFY(list->currentItem()->text().startsWith("Tray"));
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(part<QTextBrowser>("helpBrowser")->source().fileName(), QStringLiteral("tray.html"));

        // Searching again starts from a clean index.
        QVERIFY(HelpWindow::showHelpSearch(nullptr));
        QVERIFY(filter->text().isEmpty());
        // With the filter cleared, no item stays hidden.
        QCOMPARE(visibleKeywords().size(), list->count());
        QCOMPARE(list->currentItem(), nullptr);
    }

    void missingHelp_returnsFalseAndShowsNothing()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // A folder with an index but no contents page is no help either.
        QFile keywords(QDir(empty.path()).filePath(HelpWindow::keywordsFileName()));
        QVERIFY(keywords.open(QIODevice::WriteOnly));
        keywords.close();
        HelpWindow::setHelpDirectory(empty.path());

        QWidget owner;
        QVERIFY(!HelpWindow::showHelpContents(&owner));
        QVERIFY(!HelpWindow::showHelpSearch(&owner));
        QCOMPARE(HelpWindow::current(), nullptr);
        // cleanup() checks that no message box and no window was shown.
    }

    void everyLinkAndKeyword_leadsToAPageAndPlaceThatExist()
    {
        // The two lists run in parallel: entry i of each describes the same link, so a failure can
        // name the page it came from.
        QStringList targets;  // "page#anchor" as written, with the page it comes from
        QStringList from;
        const QStringList pages = QDir(kPages).entryList({"*.html"}, QDir::Files);
        QVERIFY(pages.contains(HelpWindow::contentsPageName()));
        // Captures whatever sits between the quotes of href, so "tray.html#menu" and "#top" are
        // both checked.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        for (const QString& page : pages) {
            auto it = href.globalMatch(readFile(QDir(kPages).filePath(page)));
            while (it.hasNext()) {
                targets << it.next().captured(1);
                from << page;
            }
        }
        // Each line of the keywords file is "keyword|target". Blank lines and lines starting with
        // # are skipped, and any other line must hold exactly one bar.
        const QStringList lines = readFile(QDir(kPages).filePath(HelpWindow::keywordsFileName())).split('\n');
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty() || line.startsWith('#'))
                continue;
            QVERIFY2(line.count('|') == 1, qPrintable(line));
            targets << line.section('|', 1).trimmed();
            from << HelpWindow::keywordsFileName();
        }

        for (qsizetype i = 0; i < targets.size(); ++i) {
            const QUrl url(targets[i]);
            QVERIFY2(url.isRelative(), qPrintable(from[i] + ": " + targets[i]));
            // An empty path means an anchor on the page itself. For "#top" written in tray.html,
            // tray.html is the page searched.
            const QString page = url.path().isEmpty() ? from[i] : url.path();
            const QString html = readFile(QDir(kPages).filePath(page));
            QVERIFY2(!html.isEmpty(), qPrintable(from[i] + ": no page " + targets[i]));
            // A fragment counts only if the page holds name="fragment" for it.
            if (url.hasFragment())
                QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(url.fragment())),
                         qPrintable(from[i] + ": no place " + targets[i]));
        }
    }

    void historyPage_explainsEveryEntry()
    {
        QTextDocument doc;
        // The page is rendered to plain text so that markup between words cannot hide a phrase.
        doc.setHtml(readFile(QDir(kPages).filePath("history.html")));
        const QString text = doc.toPlainText();
        QStringList forms{"Stampel program started", "Activated", "Deactivated", "has been renamed",
                          "does not exist."};
        for (const char* context :
             {ctx::LoadingProgram, ctx::MouseMove, ctx::SavingSettings, ctx::LoadingSettings, ctx::SavingFile,
              ctx::SavingLogFile, ctx::Session, ctx::InputBrowse})
            forms << QString::fromLatin1(context).trimmed();
        for (const QString& form : forms)
            QVERIFY2(text.contains(form), qPrintable(form));
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
