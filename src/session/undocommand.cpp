/*
 * Turns a journalled rename into an undo the user can ask for, either from a history entry's
 * right-click menu or for a session's input file. Both entry points load the program's journal,
 * find one entry in it and hand it to undoEntry. undoEntry runs undoJournalEntry, writes the
 * history line and explains a refusal in a message box. A history entry is tied to its journal
 * entry by a tag, "rename:" followed by the journal id: renameTag builds it and journalIdOfTag
 * reads it back.
 */
#include "session/undocommand.h"

#include <QUrl>

#include "base/qtstrings.h"
#include "base/seams.h"
#include "base/translated.h"
#include "core/paths.h"
#include "core/renamejournal.h"
#include "dialogs/messagebox.h"
#include "dialogs/urlopener.h"
#include "history/historypane.h"
#include "history/reported.h"
#include "session/undorename.h"

namespace stampel {

namespace {

const QString kTagPrefix = QStringLiteral("rename:");

// Returns true only when the rename was undone. The history line is written before any message box
// opens, so it is there even while the box waits for an answer.
bool undoEntry(QWidget* parent, RenameJournal& journal, const JournalEntry& e)
{
    const UndoOutcome out = undoJournalEntry(journal, e, appClock().now(), appLocale());
    // A failed undo's entry offers it again.
    AddToHistory(out.entry.icon, out.entry.text, out.done() ? QString() : renameTag(e.id));
    if (out.done())
        return true;
    const QString text = QObject::tr("The rename of %1 to %2 was not undone: %3.")
                             .arg(toQ(e.oldPath), toQ(e.newPath), translated(out.why));
    // Only a taken old name with a known folder gets the "Show in folder" button. Every other
    // refusal gets a plain warning with just OK.
    if (out.refusal != UndoRefusal::OldNameTaken || out.folder.empty()) {
        MessageBoxes::show(parent, text, QMessageBox::Warning);
        return false;
    }
    const auto answer =
        MessageBoxes::show(parent, text, QMessageBox::Warning, QMessageBox::Open | QMessageBox::Ok, QString(),
                           {{QMessageBox::Open, QObject::tr("Show in folder")}});
    if (answer == QMessageBox::Open)
        openUrl(QUrl::fromLocalFile(toQ(out.folder)));
    return false;
}

void noJournal(QWidget* parent)
{
    MessageBoxes::show(parent, QObject::tr("Renames are not kept for undo: there is no data folder."),
                       QMessageBox::Information);
}

}  // namespace

QString renameTag(const std::string& journalId)
{
    return kTagPrefix + toQ(journalId);
}

std::optional<std::string> journalIdOfTag(const QString& tag)
{
    // A tag that is exactly "rename:" carries no id and counts as no tag, so an empty id never
    // reaches the journal.
    if (!tag.startsWith(kTagPrefix) || tag.size() == kTagPrefix.size())
        return std::nullopt;
    return fromQ(tag.mid(kTagPrefix.size()));
}

QList<QAction*> historyEntryActions(const QString& tag, QObject* parent, QWidget* dialogOwner,
                                    std::function<void()> undone)
{
    const auto id = journalIdOfTag(tag);
    if (!id)
        return {};
    auto* undo = new QAction(QObject::tr("&Undo this rename"), parent);
    undo->setObjectName(QStringLiteral("mnuUndoThisRename"));
    // The id is copied into the lambda because the optional it came from ends with this function.
    // `undone` runs after every attempt, whether the undo was done or refused.
    QObject::connect(undo, &QAction::triggered, undo, [id = *id, dialogOwner, undone = std::move(undone)] {
        runReported(ctx::Session, [&] { undoJournalledRename(dialogOwner, id); });
        if (undone)
            undone();
    });
    return {undo};
}

bool undoJournalledRename(QWidget* parent, const std::string& journalId)
{
    auto journal = programJournal();
    if (!journal) {
        noJournal(parent);
        return false;
    }
    const auto e = journal->find(journalId);
    if (!e) {
        MessageBoxes::show(parent,
                           QObject::tr("This rename is no longer in the rename journal, which keeps the "
                                       "last %1 renames: it cannot be undone.")
                               .arg(kJournalEntries),
                           QMessageBox::Information);
        return false;
    }
    return undoEntry(parent, *journal, *e);
}

bool undoLastRenameOf(QWidget* parent, const std::string& inputFile)
{
    auto journal = programJournal();
    if (!journal) {
        noJournal(parent);
        return false;
    }
    // An empty input file name is not looked up. It leads straight to the message that speaks of
    // this session's input file instead of naming a path.
    const auto e = inputFile.empty() ? std::nullopt : journal->lastRenameOf(inputFile);
    if (!e) {
        MessageBoxes::show(
            parent,
            QObject::tr("There is no rename of %1 to undo.")
                .arg(inputFile.empty() ? QObject::tr("this session's input file") : toQ(inputFile)),
            QMessageBox::Information);
        return false;
    }
    return undoEntry(parent, *journal, *e);
}

}  // namespace stampel
