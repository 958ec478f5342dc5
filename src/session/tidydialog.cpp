/*
 * Builds the Tidy dialog's controls, lays them out in a form under a note, and fills them from the
 * given TidyValues; values() reads them back. Combo indexes stand for enum values: index 0 is
 * Trash or RenameAndWarn, and 1 is Delete or CopyTruncate. The archive folder text is checked on
 * every edit, and the problem label shows CheckArchiveDir's message or is hidden.
 */
#include "session/tidydialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "base/colours.h"
#include "base/qtstrings.h"
#include "base/translated.h"
#include "session/newname.h"

namespace stampel {

namespace {

// Sets the object name and the accessible name, then returns the widget, so creating and naming a
// control fit in one expression.
template <typename W>
W* named(W* w, const char* name, const QString& accessibleName)
{
    w->setObjectName(QLatin1String(name));
    w->setAccessibleName(accessibleName);
    return w;
}

// The range ends at kLargestKeep so a value always fits the settings file. At 0 the box shows the
// special text instead of the number and suffix.
QSpinBox* keepBox(QWidget* parent, const char* name, const QString& accessibleName, const QString& suffix)
{
    auto* box = named(new QSpinBox(parent), name, accessibleName);
    box->setRange(0, kLargestKeep);
    // 0 keeps every file.
    box->setSpecialValueText(TidyDialog::tr("all"));
    box->setSuffix(suffix);
    return box;
}

// With a buddy, the & mnemonic in the label's text moves focus to its control.
QLabel* buddyLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TidyDialog::TidyDialog(const TidyValues& v, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TidyDialog"));
    setWindowTitle(tr("Tidy"));

    spnKeepCount = keepBox(this, "spnKeepCount", tr("Keep the newest dated files"), tr(" files"));
    spnKeepDays = keepBox(this, "spnKeepDays", tr("Keep the dated files of the last days"), tr(" days"));
    cboKeepMode = named(new QComboBox(this), "cboKeepMode", tr("Old files"));
    // Items are added in KeepMode order, so the index equals the enum value. Reordering them would
    // break both setCurrentIndex below and values().
    cboKeepMode->addItems({tr("Move to the Trash"), tr("Delete")});
    txtArchiveDir = named(new QLineEdit(this), "txtArchiveDir", tr("Archive folder"));
    txtArchiveDir->setPlaceholderText(tr("none: beside the input file"));
    txtArchiveDir->setToolTip(tr("A folder inside the input file's folder, such as old or archive/2026"));
    chkCreateArchiveDir = named(new QCheckBox(tr("&Make the archive folder when it is missing"), this),
                                "chkCreateArchiveDir", tr("Make the archive folder when it is missing"));
    // The label gets its own copy of the palette with WindowText set to the warning colour; other
    // widgets keep theirs.
    lblArchiveProblem = new QLabel(this);
    lblArchiveProblem->setObjectName(QStringLiteral("lblArchiveProblem"));
    lblArchiveProblem->setWordWrap(true);
    QPalette warning = lblArchiveProblem->palette();
    warning.setColor(QPalette::WindowText, warningColour(warning));
    lblArchiveProblem->setPalette(warning);
    chkCreateNew = named(new QCheckBox(tr("Make a new empty &input file after the rename"), this),
                         "chkCreateNew", tr("Make a new empty input file after the rename"));
    cboWhenOpen = named(new QComboBox(this), "cboWhenOpen", tr("When a program holds the file open"));
    // As with KeepMode, the item order must match WhenOpen's values.
    cboWhenOpen->addItems({tr("Rename it, and warn"), tr("Copy it, then empty it (for appending programs)")});
    cboWhenOpen->setToolTip(tr(
        "A program that keeps the input file open goes on writing into the renamed file. Copying and "
        "emptying follows a program that appends; what it writes between the copy and the emptying is lost "
        "and counted in the history."));

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(this, "lblKeepCount", tr("Keep the &newest:"), spnKeepCount), spnKeepCount);
    form->addRow(buddyLabel(this, "lblKeepDays", tr("Keep the last &days:"), spnKeepDays), spnKeepDays);
    form->addRow(buddyLabel(this, "lblKeepMode", tr("&Old files:"), cboKeepMode), cboKeepMode);
    form->addRow(buddyLabel(this, "lblArchiveDir", tr("&Archive folder:"), txtArchiveDir), txtArchiveDir);
    // Rows without a label put these widgets in the field column, under the controls they belong
    // to.
    form->addRow(QString(), chkCreateArchiveDir);
    form->addRow(QString(), lblArchiveProblem);
    form->addRow(QString(), chkCreateNew);
    form->addRow(buddyLabel(this, "lblWhenOpen", tr("When &open:"), cboWhenOpen), cboWhenOpen);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("Only the session's own dated files count: its preamble, a date, an optional "
                               "counter and its extension, beside the input file or in the archive folder."),
                            this);
    note->setObjectName(QStringLiteral("lblTidyNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Values are set only after every control exists. QSpinBox::setValue clamps anything outside 0
    // to kLargestKeep.
    spnKeepCount->setValue(v.keepCount);
    spnKeepDays->setValue(v.keepDays);
    // The cast relies on the combo's items being in enum order.
    cboKeepMode->setCurrentIndex(static_cast<int>(v.keepMode));
    txtArchiveDir->setText(toQ(v.archiveDir));
    chkCreateArchiveDir->setChecked(v.createArchiveDir);
    chkCreateNew->setChecked(v.createNew);
    cboWhenOpen->setCurrentIndex(static_cast<int>(v.whenOpen));
    // The signal is connected after setText, so filling the field does not fire it; the explicit
    // call then shows the starting state.
    connect(txtArchiveDir, &QLineEdit::textChanged, this, &TidyDialog::showArchiveProblem);
    showArchiveProblem();
}

TidyValues TidyDialog::values() const
{
    TidyValues v;
    v.keepCount = spnKeepCount->value();
    v.keepDays = spnKeepDays->value();
    // Any index but 1 reads as the default, including -1 when nothing is selected.
    v.keepMode = cboKeepMode->currentIndex() == 1 ? KeepMode::Delete : KeepMode::Trash;
    v.archiveDir = fromQ(txtArchiveDir->text());
    v.createArchiveDir = chkCreateArchiveDir->isChecked();
    v.createNew = chkCreateNew->isChecked();
    v.whenOpen = cboWhenOpen->currentIndex() == 1 ? WhenOpen::CopyTruncate : WhenOpen::RenameAndWarn;
    return v;
}

void TidyDialog::showArchiveProblem()
{
    const auto problem = CheckArchiveDir(fromQ(txtArchiveDir->text()));
    // When CheckArchiveDir finds nothing, the text is cleared and the label is hidden.
    lblArchiveProblem->setText(problem ? translated(problem->message) : QString());
    lblArchiveProblem->setVisible(problem.has_value());
}

}  // namespace stampel
