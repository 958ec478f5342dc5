#pragma once
// The program's help: HTML pages shown in a window of its own, with a
// contents page and an index of keywords that can be filtered by typing.

#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;

namespace stampel {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // Help > Contents and the toolbar's Help button: shows the help window on
    // its contents page. When the help pages cannot be found nothing is shown,
    // not even a message, and the result is false.
    static bool showHelpContents(QWidget* owner);

    // Help > Search For Help On...: shows the help window with the keyword
    // index ready for typing and no keyword chosen. False, silently, when the
    // help pages cannot be found.
    static bool showHelpSearch(QWidget* owner);

    // The help window that is open, or null.
    static HelpWindow* current();

    // The folder of the help pages: "help" beside the program, else
    // "../share/stampel/help" from the program's folder (the installed
    // layout). Empty when neither holds the contents page.
    static QString helpDirectory();

    // Test seam: look for the pages in `folder` only (empty restores the search
    // above).
    static void setHelpDirectory(const QString& folder);

    // The contents page, the first page of the help.
    static QString contentsPageName() { return QStringLiteral("index.html"); }

    // The keywords file of the index: one "keyword|page.html#anchor" a line.
    static QString keywordsFileName() { return QStringLiteral("keywords.txt"); }

    void showContents();
    void showIndex();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpWindow(const QString& folder, QWidget* owner);
    static HelpWindow* windowFor(QWidget* owner);

    void present();
    void loadKeywords();
    void filterKeywords(const QString& text);
    void openItem(QListWidgetItem* item);
    void openPage(const QString& target);

    QString folder_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QListWidget* keywords_ = nullptr;
    QPushButton* contentsButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
};

}  // namespace stampel
