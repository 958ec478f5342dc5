// The session window for the keyboard and for screen readers: each label
// names its field and gives it its access key (Alt and the underlined
// letter); controls without a label of their own carry a name that says what
// they are; Tab goes through the controls as they are read, the file's
// details first, then the timer's settings.

#include <QList>

#include "base/accessiblenames.h"
#include "base/accesskeys.h"
#include "session/frmDocument.h"

namespace stampel {

void frmDocument::setUpKeyboardAndNames()
{
    Label1->setBuddy(Text1);
    Label7->setBuddy(txtPreAmble);
    Label3->setBuddy(Text2);
    Label8->setBuddy(cboDateFormat);
    Label6->setBuddy(cboHour);
    Label4->setBuddy(Combo1);

    // A label's text would do for a name, but for its colon; buttons and
    // check boxes are named by their own texts.
    Text1->setAccessibleName(tr("Input file"));
    cmdInput->setAccessibleName(tr("Browse for the input file"));
    txtPreAmble->setAccessibleName(tr("New filename preamble"));
    Text2->setAccessibleName(tr("New filename extension"));
    setComboBoxName(cboDateFormat, tr("Date format"));
    setComboBoxName(cboHour, tr("Hour"));
    setComboBoxName(cboMin, tr("Minute"));
    setComboBoxName(cboAmPm, tr("AM or PM"));
    setComboBoxName(Combo1, tr("Frequency"));
    lblNext->setAccessibleDescription(tr("The next rename"));

    // The file's details, then the timer's settings, as the window is read.
    const QList<QWidget*> fileDetails{Text1, cmdInput, txtPreAmble, Text2, cboDateFormat, chkAddCounter};
    const QList<QWidget*> timerSettings{cboHour,     cboMin,       cboAmPm,  Combo1,    cmdTidy,
                                        cmdActivate, cmdRenameNow, cmdCheck, chkCatchUp};
    const QList<QWidget*> order = fileDetails + timerSettings;
    // The window first: controls made once the window is in its frame were
    // put at the end of the main window's chain, where its frame, as it
    // activates, would not look for the first of them.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    setTabOrder(this, order.first());
    setFocusPolicy(policy);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmDocument::setAccessKeysLive(bool live)
{
    if (live == accessKeysLive_)
        return;
    accessKeysLive_ = live;
    if (made_)
        stampel::setAccessKeysLive(this, live);
}

}  // namespace stampel
