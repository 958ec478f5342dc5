#pragma once
// View > Sessions: every session window at a glance, one row each beside the
// workspace: its caption, whether it is active, its next rename, the time and
// result of its last rename, and its input file. Failures and warnings show
// in the warning colour; a double-click brings that session window to the front.

#include <QHash>
#include <QTreeWidget>

#include "session/sessionstatus.h"

namespace stampel {

class frmDocument;

class SessionsList : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { Session, State, NextRename, LastRename, Result, InputFile, ColumnCount };

    explicit SessionsList(QWidget* parent = nullptr);

    // Adds the session's row at the end, or brings an existing one up to date.
    void showStatus(frmDocument* doc, const SessionStatus& status);
    void removeSession(frmDocument* doc);
    QTreeWidgetItem* rowOf(const frmDocument* doc) const;
    frmDocument* sessionOf(const QTreeWidgetItem* row) const;

    // The width that shows every column but the input file whole.
    int wantedWidth() const;

signals:
    void sessionChosen(frmDocument* doc);

private:
    QHash<const frmDocument*, QTreeWidgetItem*> rows_;
};

}  // namespace stampel
