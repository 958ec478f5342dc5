#include "history/historypane.h"

#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

#include "core/error.h"
#include "core/fileio.h"

namespace stampel {

namespace {
QPointer<HistoryPane> g_pane;
constexpr QChar kObjectReplacement(0xFFFC);
}  // namespace

HistoryPane::HistoryPane(std::function<QPixmap(int)> picture, QWidget* parent)
    : QTextEdit(parent), picture_(std::move(picture))
{
    setObjectName(QStringLiteral("rtbHistory"));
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

void HistoryPane::addEntry(int historyIcon, const QString& text)
{
    const QString icon = iconResource(historyIcon);

    QScrollBar* bar = verticalScrollBar();
    const int oldValue = bar->value();
    // The end is in view when the view is at the bottom of its range.
    const bool followEnd = oldValue >= bar->maximum();

    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    QTextImageFormat image;
    image.setName(icon);
    image.setWidth(16);
    image.setHeight(16);
    c.insertImage(image);
    QString line = text;
    line.remove(QLatin1Char('\r'));
    c.insertText(line);
    c.insertBlock();
    c.endEditBlock();
    icons_.append(historyIcon);

    if (followEnd) {
        // As if the insertion point were put at the end: the new entry scrolls into view.
        QTextCursor end = textCursor();
        end.movePosition(QTextCursor::End);
        setTextCursor(end);
        ensureCursorVisible();
        bar->setValue(bar->maximum());
    } else {
        bar->setValue(oldValue);
    }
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
        t.remove(kObjectReplacement);
        out.append(t);
    }
    return out;
}

QByteArray HistoryPane::plainTextBytes() const
{
    // The entries' pictures leave no placeholder character in the file.
    QByteArray out;
    for (const QString& line : lines()) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

void HistoryPane::SaveFile(const QString& path) const
{
    const QByteArray bytes = plainTextBytes();
    if (const auto failure = writeFileAtomically(QFile::encodeName(path).toStdString(),
                                                 std::string_view(bytes.constData(),
                                                                  static_cast<std::size_t>(bytes.size()))))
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

}  // namespace stampel
