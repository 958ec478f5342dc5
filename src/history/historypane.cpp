#include "history/historypane.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

#include "base/qtstrings.h"
#include "core/error.h"
#include "core/fileio.h"

namespace stampel {

namespace {
QPointer<HistoryPane> g_pane;

// The tag of an entry, kept on each of its paragraphs.
class EntryTag final : public QTextBlockUserData {
public:
    explicit EntryTag(QString t) : tag(std::move(t)) {}
    QString tag;
};
constexpr char16_t kObjectReplacement = 0xFFFC;

// The characters that end a block of the document's text.
constexpr bool isBlockSeparator(char16_t c)
{
    return c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

// The characters that start a new paragraph where text is inserted.
constexpr bool isParagraphBreak(char16_t c)
{
    return c == u'\n' || isBlockSeparator(c);
}

// The direction of a paragraph as its first letter of a strong direction
// gives it; left to right without one.
Qt::LayoutDirection directionOf(QStringView text)
{
    for (const char32_t u : text.toUcs4()) {
        switch (QChar::direction(u)) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return Qt::LeftToRight;
}
}  // namespace

HistoryPane::HistoryPane(std::function<QPixmap(int)> picture, QWidget* parent)
    : QTextEdit(parent), picture_(std::move(picture))
{
    setObjectName(QStringLiteral("rtbHistory"));
    setAccessibleName(tr("History"));
    // Read-only for the user, who can still select and copy.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAcceptRichText(false);
}

QString HistoryPane::iconResource(int historyIcon)
{
    // Throws for a number outside the image list before anything is written.
    const QPixmap pixmap = picture_(historyIcon);
    const QString name = QStringLiteral("stampel-icon:%1").arg(historyIcon);
    const quint32 bit = 1u << historyIcon;
    if (!(registered_ & bit)) {
        document()->addResource(QTextDocument::ImageResource, QUrl(name), pixmap.toImage());
        registered_ |= bit;
    }
    return name;
}

void HistoryPane::addEntry(int historyIcon, const QString& text, const QString& tag)
{
    const QString icon = iconResource(historyIcon);

    QScrollBar* bar = verticalScrollBar();
    const int oldValue = bar->value();
    // The end is in view when the view is at the bottom of its range, or is
    // about to be brought there.
    const bool followEnd = followPending_ || oldValue >= bar->maximum();

    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    const int firstBlock = c.blockNumber();
    QTextImageFormat image;
    image.setName(icon);
    image.setWidth(16);
    image.setHeight(16);
    QString line = text;
    line.remove(QLatin1Char('\r'));
    // Each paragraph gets the direction its own text gives it, as the
    // document would find it; told, the layout need not look through the
    // whole document for the paragraph's text on each entry.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !isParagraphBreak(line.at(i).unicode()))
            continue;
        const QStringView part = QStringView(line).mid(start, i - start);
        QTextBlockFormat paragraph = c.blockFormat();
        paragraph.setLayoutDirection(directionOf(part));
        if (start == 0) {
            c.setBlockFormat(paragraph);
            c.insertImage(image);
        } else {
            c.insertBlock(paragraph);
        }
        c.insertText(part.toString());
        start = i + 1;
    }
    if (!tag.isEmpty()) {
        for (QTextBlock b = document()->findBlockByNumber(firstBlock);
             b.isValid() && b.blockNumber() <= c.blockNumber(); b = b.next())
            b.setUserData(new EntryTag(tag));
    }
    QTextBlockFormat after = c.blockFormat();
    after.setLayoutDirection(Qt::LeftToRight);  // an empty paragraph's
    c.insertBlock(after);
    c.endEditBlock();
    icons_.append(historyIcon);
    tags_.append(tag);
    appendToLog(line);

    if (followEnd) {
        // The view follows once for a burst of entries (a minute in which many
        // sessions rename), when the event loop next runs and before it draws:
        // scrolling for each entry would lay out and move the whole view each time.
        if (!followPending_) {
            followPending_ = true;
            QMetaObject::invokeMethod(this, &HistoryPane::followEnd, Qt::QueuedConnection);
        }
    } else {
        bar->setValue(oldValue);
    }
}

void HistoryPane::followEnd()
{
    if (!followPending_)
        return;
    followPending_ = false;
    // As if the insertion point were put at the end: the new entries scroll into view.
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void HistoryPane::resizeEvent(QResizeEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = followPending_ || bar->value() >= bar->maximum();
    QTextEdit::resizeEvent(event);
    if (atEnd)
        bar->setValue(bar->maximum());
}

QString HistoryPane::tagAt(const QPoint& viewportPos) const
{
    const QTextBlock block = cursorForPosition(viewportPos).block();
    if (const auto* t = dynamic_cast<const EntryTag*>(block.userData()))
        return t->tag;
    return {};
}

QMenu* HistoryPane::createEntryMenu(const QPoint& viewportPos)
{
    QMenu* standard = createStandardContextMenu(viewportPos);
    const QString tag = tagAt(viewportPos);
    if (tag.isEmpty() || !entryMenuHook_)
        return standard;
    const QList<QAction*> actions = entryMenuHook_(tag, standard);
    if (actions.isEmpty())
        return standard;
    QAction* first = standard->actions().value(0);
    standard->insertActions(first, actions);
    standard->insertSeparator(first);
    return standard;
}

void HistoryPane::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the menu key), for the entry that holds the text cursor.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? cursorRect().center() : event->pos();
    QMenu* menu = createEntryMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(at)
                                                               : event->globalPos());
}

int HistoryPane::heightForEntries(int entries) const
{
    // Measured on a document laid out as addEntry writes the pane's own: a
    // picture and a text each entry, and the empty paragraph after the last.
    QTextDocument probe;
    probe.setDefaultFont(document()->defaultFont());
    probe.setDocumentMargin(document()->documentMargin());
    QTextCursor c(&probe);
    QTextImageFormat image;
    image.setWidth(16);
    image.setHeight(16);
    for (int i = 0; i < entries; ++i) {
        c.insertImage(image);
        c.insertText(QStringLiteral("0:00"));
        c.insertBlock();
    }
    return static_cast<int>(std::ceil(probe.size().height())) + 2 * frameWidth();
}

QStringList HistoryPane::lines() const
{
    QStringList out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (!b.next().isValid() && b.length() <= 1)
            break;  // the empty paragraph after the last entry
        QString t = b.text();
        t.remove(QChar(kObjectReplacement));
        out.append(t);
    }
    return out;
}

void HistoryPane::appendToLog(const QString& entryText)
{
    // The lines the document holds for the entry: a line break of any kind
    // that it understands starts a new one, and the entry's picture leaves no
    // placeholder character.
    QString text;
    text.reserve(entryText.size() + 2);
    for (const QChar c : entryText) {
        const char16_t u = c.unicode();
        if (isParagraphBreak(u))
            text.append(QLatin1String("\r\n"));
        else if (u != u'\r' && u != kObjectReplacement)
            text.append(c);
    }
    text.append(QLatin1String("\r\n"));
    const QByteArray bytes = text.toUtf8();
    log_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray HistoryPane::plainTextBytes() const
{
    return QByteArray(log_.data(), static_cast<qsizetype>(log_.size()));
}

void HistoryPane::SaveFile(const QString& path) const
{
    // A log saved anew need not wait for the disk: the user can save it
    // again. One saved over an older file is flushed before it replaces it.
    if (const auto failure = writeFileAtomically(fromQ(path), log_, FlushWhen::Replacing))
        throw Failure(*failure);
}

void setHistoryPane(HistoryPane* pane)
{
    g_pane = pane;
}

HistoryPane* historyPane()
{
    return g_pane.data();
}

void AddToHistory(int historyIcon, const QString& text)
{
    if (!g_pane)
        throw Failure(Error{91, "Object variable or With block variable not set"});
    g_pane->addEntry(historyIcon, text);
}

void AddToHistory(int historyIcon, const std::string& text)
{
    AddToHistory(historyIcon, QString::fromStdString(text));
}

void AddToHistory(int historyIcon, const std::string& text, const QString& tag)
{
    if (!g_pane)
        throw Failure(Error{91, "Object variable or With block variable not set"});
    g_pane->addEntry(historyIcon, QString::fromStdString(text), tag);
}

}  // namespace stampel
