#pragma once
// The undo commands: "Undo this rename" in the right-click menu of a history
// entry that reports a rename, and "Undo the last rename" in a session
// window's menu. Each writes its history entry (a failed one tagged as the
// rename's, so that its menu offers the undo again); one that was refused
// says why in a message box, and where the old name is taken again offers to
// show its folder (through the program's URL opener).

#include <QAction>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace stampel {

// The tag of a history entry that reports the journalled rename `journalId`.
QString renameTag(const std::string& journalId);
// The journal id of such a tag; none for any other tag.
std::optional<std::string> journalIdOfTag(const QString& tag);

// The history entry menu's commands for an entry with this tag ("Undo this
// rename", object name mnuUndoThisRename), children of `parent`; `undone` is
// called after each undo that was tried.
QList<QAction*> historyEntryActions(const QString& tag, QObject* parent, QWidget* dialogOwner,
                                    std::function<void()> undone);

// Undo this rename. True when it was undone.
bool undoJournalledRename(QWidget* parent, const std::string& journalId);
// Undo the newest journalled rename of `inputFile`. True when it was undone.
bool undoLastRenameOf(QWidget* parent, const std::string& inputFile);

}  // namespace stampel
