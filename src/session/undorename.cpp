/*
 * Carries out one undo of a journalled rename and returns an UndoOutcome that already holds its
 * history line. undoJournalEntry checks, in this order, that the entry is not undone yet, that the
 * new name still exists and is the same file, and that the old name is free. Only then does it
 * rename back without replacing anything. Each failed check goes through refused, which fills in
 * the refusal, its reason and an error history line. A move to the Trash also loses its .trashinfo
 * file, and the journal entry is marked undone last.
 */
#include "session/undorename.h"

#include <cstdio>

#include "core/filefacts.h"
#include "core/paths.h"
#include "history/entrytext.h"
#include "session/rename.h"

namespace stampel {

namespace {

// The history line takes the reason's English text, while the caller may show the same Message
// translated.
UndoOutcome refused(UndoRefusal refusal, Message why, const JournalEntry& e, const std::string& timestamp)
{
    UndoOutcome out;
    out.refusal = refusal;
    out.why = std::move(why);
    out.entry = HistoryLine{IconError, entry::undoFailed(timestamp, e.oldPath, e.newPath, out.why.english())};
    return out;
}

// A file in the Trash has its info beside the Trash's files folder:
// <trash>/files/<name> and <trash>/info/<name>.trashinfo.
std::string trashInfoPath(const std::string& fileInTrash)
{
    // For example, .../Trash/files/a.log has .../Trash as the parent of its files folder, which
    // gives .../Trash/info/a.log.trashinfo.
    const std::string files = ParentFolder(fileInTrash);
    return ParentFolder(files) + "/info/" + FileNamePart(fileInTrash) + ".trashinfo";
}

}  // namespace

UndoOutcome undoJournalEntry(RenameJournal& journal, const JournalEntry& e, const LocalDateTime& now,
                             const LocaleFormats& locale)
{
    // Formatted once, this timestamp goes into whichever history line is returned, done or
    // refused.
    const std::string timestamp = formatTimestamp(now, locale);
    if (e.undone)
        return refused(UndoRefusal::AlreadyUndone,
                       STAMPEL_TEXT("stampel::Undo", "it was undone already, at %1")
                           .arg(formatTimestamp(*e.undone, locale)),
                       e, timestamp);
    const auto now_ = fileFacts(e.newPath);
    if (!now_)
        return refused(UndoRefusal::Gone,
                       STAMPEL_TEXT("stampel::Undo", "%1 is no longer there").arg(e.newPath), e, timestamp);
    // The identity compared is the one recorded at rename time, so an unrelated file now bearing
    // the new name is never moved.
    if (!now_->sameFile(e.identity))
        return refused(UndoRefusal::Replaced,
                       STAMPEL_TEXT("stampel::Undo", "%1 is another file now, not the one that was renamed")
                           .arg(e.newPath),
                       e, timestamp);
    const Message takenWhy =
        STAMPEL_TEXT("stampel::Undo", "%1 exists again: a new input file has been written since the rename")
            .arg(e.oldPath);
    // The old name is checked here, and the rename's FileAlreadyExists below gets the same
    // refusal, because a file can appear between this check and the rename.
    if (fileFacts(e.oldPath)) {
        UndoOutcome out = refused(UndoRefusal::OldNameTaken, takenWhy, e, timestamp);
        out.folder = ParentFolder(e.oldPath);
        return out;
    }
    if (const auto failure = RenameNoReplace(e.newPath, e.oldPath)) {
        if (failure->number == err::FileAlreadyExists) {
            UndoOutcome out = refused(UndoRefusal::OldNameTaken, takenWhy, e, timestamp);
            out.folder = ParentFolder(e.oldPath);
            return out;
        }
        return refused(
            UndoRefusal::Failed,
            STAMPEL_TEXT("stampel::Undo", "%1 (error %2)").arg(failure->description).arg(failure->number), e,
            timestamp);
    }

    UndoOutcome out;
    // A size change only adds a note to the history line; the file has already been moved back and
    // stays there.
    if (now_->size != e.identity.size)
        out.why = STAMPEL_TEXT("stampel::Undo", "its size changed from %1 to %2 bytes since the rename")
                      .arg(static_cast<long long>(e.identity.size))
                      .arg(static_cast<long long>(now_->size));
    // The result of removing the .trashinfo file is not checked, so a missing info file does not
    // stop the undo.
    if (e.kind == JournalKind::Trash)
        std::remove(trashInfoPath(e.newPath).c_str());
    // The file is back whatever the journal says; an entry that cannot be
    // marked would offer an undo that then finds nothing to move.
    if (const auto failure = journal.markUndone(e.id, now)) {
        const Message notUpdated =
            STAMPEL_TEXT("stampel::Undo", "the rename journal was not updated: %1").arg(failure->description);
        // A journal that was not updated adds its reason to any size note, joined by "; ", and the
        // outcome still counts as done.
        out.why = out.why.empty() ? notUpdated
                                  : STAMPEL_TEXT("stampel::Undo", "%1; %2").arg(out.why).arg(notUpdated);
    }
    out.entry = HistoryLine{IconInfo, entry::undone(timestamp, e.newPath, e.oldPath, out.why.english())};
    return out;
}

}  // namespace stampel
