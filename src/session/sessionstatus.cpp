// What a session window shows of itself to the rest of the program.

#include "base/qtstrings.h"
#include "base/seams.h"
#include "session/frmDocument.h"
#include "session/nextrename.h"
#include "session/nextruntext.h"

namespace stampel {

// Builds the status straight from what the controls show at this moment and the current clock, so
// each call reads the widgets afresh.
SessionStatus frmDocument::status() const
{
    SessionRule rule;
    rule.inputPath = fromQ(Text1->text());
    rule.preamble = fromQ(txtPreAmble->text());
    rule.extension = fromQ(Text2->text());
    rule.hourText = fromQ(cboHour->currentText());
    rule.minuteText = fromQ(cboMin->currentText());
    rule.amPmText = fromQ(cboAmPm->currentText());
    rule.frequencyText = fromQ(Combo1->currentText());
    const NextRename next = findNextRename(rule, appClock().now(), LastRenameDate, appLocale());

    SessionStatus s;
    s.caption = caption();
    // active comes from the window itself, not from next, so the two are worked out separately.
    s.active = isActive();
    s.next = toQ(nextRunText(next, appLocale()));
    // nextWhen is taken from next whether or not the session is active.
    s.nextWhen = next.when;
    s.warnings = toQ(joinWarnings(next.warnings));
    s.inputFile = Text1->text();
    return s;
}

}  // namespace stampel
