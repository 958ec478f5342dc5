#pragma once
// View > Sessions: every session window at a glance, one row each beside the
// workspace: its caption, whether it is active, its next rename, the time and
// result of its last rename, and its input file. Failures and warnings show
// in the warning colour; a double-click brings that session window to the front.
//
// A row's change costs the same with ten rows or ten thousand: the rows are
// a table model of their own, and each column's width is kept from the widths
// of its texts as they change, never measured again over every row.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QMap>
#include <QTreeView>

#include <vector>

#include "session/sessionstatus.h"

namespace stampel {

class frmDocument;

class SessionsList : public QTreeView {
    Q_OBJECT
public:
    enum Column { Session, State, NextRename, LastRename, Result, InputFile, ColumnCount };

    explicit SessionsList(QWidget* parent = nullptr);

    // Adds the session's row at the end, or brings an existing one up to date.
    void showStatus(frmDocument* doc, const SessionStatus& status);
    void removeSession(frmDocument* doc);

    // The rows, in the order their sessions were first shown.
    int rowCount() const;
    // The row of a session window; -1 for none.
    int rowOf(const frmDocument* doc) const;
    frmDocument* sessionOf(int row) const;
    QString text(int row, Column column) const;
    // The colour a cell's text is drawn in.
    QColor foreground(int row, Column column) const;

    // The width that shows every column but the input file whole.
    int wantedWidth() const;

signals:
    void sessionChosen(frmDocument* doc);

protected:
    void changeEvent(QEvent* event) override;

private:
    class Model;
    struct Row;
    // A cell's width as the view would measure it for its column.
    int cellWidth(int row, int column) const;
    // The same, for the cell's text met before in the column: many cells
    // share their texts ("inactive", "-", a minute's time).
    int knownCellWidth(int row, int column, const QString& text);
    // The widest cell of a column; 0 for none.
    int widest(int column) const;
    void countWidth(int column, int width, int change);
    void applyWidth(int column);
    void measureAll();

    Model* model_;
    // Each column's cell widths with how many cells have each: the widest is
    // the last, and a cell that narrows gives its width back.
    QMap<int, int> widths_[ColumnCount];
    // The widths of the texts met in each column, in the font and style of
    // now; forgotten when those change, and when they grow many.
    QHash<QString, int> knownWidths_[ColumnCount];
};

}  // namespace stampel
