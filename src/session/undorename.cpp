#include "session/undorename.h"

#include <cstdio>

#include "core/filefacts.h"
#include "core/paths.h"
#include "history/entrytext.h"
#include "session/rename.h"

namespace stampel {

namespace {

UndoOutcome refused(UndoRefusal refusal, std::string why, const JournalEntry& e, const std::string& timestamp)
{
    UndoOutcome out;
    out.refusal = refusal;
    out.why = std::move(why);
    out.entry = HistoryLine{IconError, entry::undoFailed(timestamp, e.oldPath, e.newPath, out.why)};
    return out;
}

// A file in the Trash has its info beside the Trash's files folder:
// <trash>/files/<name> and <trash>/info/<name>.trashinfo.
std::string trashInfoPath(const std::string& fileInTrash)
{
    const std::string files = ParentFolder(fileInTrash);
    return ParentFolder(files) + "/info/" + FileNamePart(fileInTrash) + ".trashinfo";
}

}  // namespace

UndoOutcome undoJournalEntry(RenameJournal& journal, const JournalEntry& e, const LocalDateTime& now,
                             const LocaleFormats& locale)
{
    const std::string timestamp = formatTimestamp(now, locale);
    if (e.undone)
        return refused(UndoRefusal::AlreadyUndone,
                       "it was undone already, at " + formatTimestamp(*e.undone, locale), e, timestamp);
    const auto now_ = fileFacts(e.newPath);
    if (!now_)
        return refused(UndoRefusal::Gone, e.newPath + " is no longer there", e, timestamp);
    if (!now_->sameFile(e.identity))
        return refused(UndoRefusal::Replaced,
                       e.newPath + " is another file now, not the one that was renamed", e, timestamp);
    const std::string takenWhy =
        e.oldPath + " exists again: a new input file has been written since the rename";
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
        return refused(UndoRefusal::Failed,
                       failure->description + " (error " + std::to_string(failure->number) + ")", e,
                       timestamp);
    }

    UndoOutcome out;
    if (now_->size != e.identity.size)
        out.why = "its size changed from " + std::to_string(e.identity.size) + " to " +
            std::to_string(now_->size) + " bytes since the rename";
    if (e.kind == JournalKind::Trash)
        std::remove(trashInfoPath(e.newPath).c_str());
    // The file is back whatever the journal says; an entry that cannot be
    // marked would offer an undo that then finds nothing to move.
    if (const auto failure = journal.markUndone(e.id, now))
        out.why += (out.why.empty() ? "" : "; ") + std::string("the rename journal was not updated: ") +
            failure->description;
    out.entry = HistoryLine{IconInfo, entry::undone(timestamp, e.newPath, e.oldPath, out.why)};
    return out;
}

}  // namespace stampel
