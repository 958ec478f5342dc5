#pragma once
// The history pane: every rename and every failure, one icon and one line of
// text an entry, in the order of writing. AddToHistory is the one writer.

#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <functional>
#include <string>

namespace stampel {

class HistoryPane : public QTextEdit {
    Q_OBJECT
public:
    // `picture` gives the 16 by 16 picture of an image number (and throws
    // Failure for a number it does not have).
    explicit HistoryPane(std::function<QPixmap(int)> picture, QWidget* parent = nullptr);

    // Appends one entry at the end. Follows the end when the user is looking
    // at it; keeps the view still when the user has scrolled back. `tag`
    // names what the entry reports ("rename:<journal id>"), for its menu;
    // it is no part of the entry's text.
    void addEntry(int historyIcon, const QString& text, const QString& tag = QString());

    // The tag of the entry at a point of the viewport; empty for none.
    QString tagAt(const QPoint& viewportPos) const;
    // The tags of the entries, in writing order.
    QStringList tags() const { return tags_; }

    // The right-click menu at a point of the viewport: the entry's own
    // commands first (given by the hook for the entry's tag), then Copy and
    // Select All. The caller owns it.
    QMenu* createEntryMenu(const QPoint& viewportPos);
    // The commands of an entry with this tag, made as children of `menu`.
    using EntryMenuHook = std::function<QList<QAction*>(const QString& tag, QMenu* menu)>;
    void setEntryMenuHook(EntryMenuHook hook) { entryMenuHook_ = std::move(hook); }

    // The entries' texts, one line each (an entry with line breaks gives
    // several), without the icons.
    QStringList lines() const;
    // Writes the entries' texts to a plain text file, each line ended by
    // CR LF, replacing a file of that name whole. Throws Failure.
    void SaveFile(const QString& path) const;
    // The same bytes as SaveFile writes.
    QByteArray plainTextBytes() const;

    // The height the pane needs to show `entries` one-line entries whole,
    // without a scroll bar, in its own font.
    int heightForEntries(int entries) const;

    // The icon numbers of the entries, in writing order.
    QList<int> icons() const { return icons_; }

protected:
    // A pane that showed its last entry still shows it at a new size, and
    // when it first shows with the entries written while it was hidden.
    void resizeEvent(QResizeEvent* event) override;
    // By the mouse at its place, by the keyboard at the text cursor.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString iconResource(int historyIcon);
    void appendToLog(const QString& entryText);

    std::function<QPixmap(int)> picture_;
    QList<int> icons_;
    QStringList tags_;
    EntryMenuHook entryMenuHook_;
    // The log file's bytes, kept as the entries come: reading the document's
    // text back at save time takes ten times as long as writing the file.
    std::string log_;
    quint32 registered_ = 0;  // bit n: picture n is in the document's resources
};

// Writes one entry into the main window's history pane. Throws Failure when
// there is no pane or no such picture, as the callers' error traps expect.
void AddToHistory(int historyIcon, const QString& text);
void AddToHistory(int historyIcon, const std::string& text);
// The same with the entry's tag (see HistoryPane::addEntry).
void AddToHistory(int historyIcon, const std::string& text, const QString& tag);

// The pane AddToHistory writes to; the main window registers its own.
void setHistoryPane(HistoryPane* pane);
HistoryPane* historyPane();

}  // namespace stampel
