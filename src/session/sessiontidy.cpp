// A session window's Tidy button and dialog, and what the next-run line's
// tooltip says of the session's files.

#include <algorithm>

#include "base/qtstrings.h"
#include "session/frmDocument.h"
#include "session/nextruntext.h"
#include "session/tidydialog.h"

namespace stampel {

void frmDocument::createTidyControls()
{
    // Beside the frequency, clear of it, in Check's column: as wide as Check,
    // or as its own text needs.
    cmdTidy = new QPushButton(Frame2);
    cmdTidy->setObjectName(QStringLiteral("cmdTidy"));
    const QRect design = twips(1380, 1320, 1200, 315);
    cmdTidy->setText(tr("Tid&y\u2026"));
    const int left = std::max(cmdCheck->x(), Combo1->geometry().right() + 1 + twips(0, 0, 60, 0).width());
    cmdTidy->setGeometry(left, design.y(), std::max({cmdCheck->width(), cmdTidy->sizeHint().width()}),
                         design.height());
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

QString frmDocument::nextRunToolTip(const PlanWords& words) const
{
    QString tip = toQ(plan_.newPath);
    for (const std::string& line : filePreviewLines(plan_, words))
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + toQ(line);
    return tip;
}

}  // namespace stampel
