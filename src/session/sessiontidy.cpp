// A session window's Tidy button and dialog, and what the next-run line's
// tooltip says of the session's files.

#include "base/qtstrings.h"
#include "session/frmDocument.h"
#include "session/nextruntext.h"
#include "session/tidydialog.h"

namespace stampel {

void frmDocument::createTidyControls()
{
    // Beside the frequency, below AM/PM, in Rename Now's column.
    cmdTidy = new QPushButton(Frame2);
    cmdTidy->setObjectName(QStringLiteral("cmdTidy"));
    cmdTidy->setGeometry(twips(1920, 1320, 1575, 315));
    cmdTidy->setText(tr("Tid&y\u2026"));
    cmdTidy->setAccessibleName(tr("Tidy"));
    cmdTidy->setToolTip(tr("Old dated files, an archive folder, a new input file, a file still open"));
    connect(cmdTidy, &QPushButton::clicked, this, &frmDocument::cmdTidy_Click);
}

TidyDialog* frmDocument::tidyDialog() const
{
    return tidyDialog_.data();
}

void frmDocument::cmdTidy_Click()
{
    if (tidyDialog_) {
        tidyDialog_->raise();
        tidyDialog_->activateWindow();
        return;
    }
    auto* dialog = new TidyDialog(model_.values().tidy, this);
    tidyDialog_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { setTidyValues(dialog->values()); });
    // Window-modal and without waiting: nothing blocks the minute tick.
    tidyDialog_->open();
}

void frmDocument::setTidyValues(const TidyValues& tidy)
{
    SessionValues v = model_.values();
    if (v.tidy == tidy)
        return;
    v.tidy = tidy;
    model_.setValues(v);
    markChanged();
    schedulePlan();
}

QString frmDocument::nextRunToolTip() const
{
    QString tip = toQ(plan_.newPath);
    for (const std::string& line : filePreviewLines(plan_))
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + toQ(line);
    return tip;
}

}  // namespace stampel
