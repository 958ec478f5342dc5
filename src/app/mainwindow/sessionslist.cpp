#include "app/mainwindow/sessionslist.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

#include "base/colours.h"
#include "session/frmDocument.h"

namespace stampel {

SessionsList::SessionsList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lstSessions"));
    setAccessibleName(tr("Sessions"));
    setColumnCount(ColumnCount);
    setHeaderLabels({QStringLiteral("Session"), QStringLiteral("State"), QStringLiteral("Next rename"),
                     QStringLiteral("Last rename"), QStringLiteral("Result"), QStringLiteral("Input file")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    // Each column as wide as its texts, the input file taking the rest.
    for (int c = 0; c < InputFile; ++c)
        header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) {
        if (frmDocument* doc = sessionOf(row))
            emit sessionChosen(doc);
    });
}

QTreeWidgetItem* SessionsList::rowOf(const frmDocument* doc) const
{
    return rows_.value(doc, nullptr);
}

frmDocument* SessionsList::sessionOf(const QTreeWidgetItem* row) const
{
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        if (it.value() == row)
            return const_cast<frmDocument*>(it.key());
    }
    return nullptr;
}

void SessionsList::showStatus(frmDocument* doc, const SessionStatus& s)
{
    QTreeWidgetItem* row = rowOf(doc);
    if (!row) {
        row = new QTreeWidgetItem(this);
        rows_.insert(doc, row);
    }
    // The plan in the words of the next-run line, warnings and all.
    const QString nextCell = s.warnings.isEmpty() ? s.next : s.next + QStringLiteral(" \u2014 ") + s.warnings;
    const QString texts[ColumnCount] = {s.caption,
                                        s.active ? QStringLiteral("active") : QStringLiteral("inactive"),
                                        nextCell,
                                        s.lastTime.isEmpty() ? QStringLiteral("-") : s.lastTime,
                                        s.lastResult.isEmpty() ? QStringLiteral("-") : s.lastResult,
                                        s.inputFile};
    for (int c = 0; c < ColumnCount; ++c) {
        row->setText(c, texts[c]);
        row->setToolTip(c, texts[c]);
    }
    const QBrush normal = palette().brush(QPalette::Text);
    const QBrush warning(warningColour(palette()));
    row->setForeground(NextRename, !s.warnings.isEmpty() ? warning : normal);
    row->setForeground(Result, s.lastFailed ? warning : normal);
    row->setForeground(LastRename, s.lastFailed ? warning : normal);
}

int SessionsList::wantedWidth() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c <= InputFile; ++c)
        width += c == InputFile ? header()->sectionSizeHint(c) * 2 : sizeHintForColumn(c);
    return std::max(width, header()->length() / 2);
}

void SessionsList::removeSession(frmDocument* doc)
{
    delete rows_.take(doc);
}

}  // namespace stampel
