#pragma once
// The Tidy dialog of a session window: what the session does with its files
// around the rename. Old dated files (keep the newest N, or those of the last
// N days; to the Trash or deleted), an archive folder for the dated files, a
// fresh input file after the rename, and what to do when another program
// holds the input file open. It edits a copy of the values; OK hands them on.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "session/tidy.h"

namespace stampel {

class TidyDialog : public QDialog {
    Q_OBJECT
public:
    explicit TidyDialog(const TidyValues& values, QWidget* parent = nullptr);

    // The values as the controls show them.
    TidyValues values() const;

    QSpinBox* spnKeepCount;
    QSpinBox* spnKeepDays;
    QComboBox* cboKeepMode;
    QLineEdit* txtArchiveDir;
    QCheckBox* chkCreateArchiveDir;
    QCheckBox* chkCreateNew;
    QComboBox* cboWhenOpen;
    // Why the archive folder cannot be used, in the warning colour; empty when it can.
    QLabel* lblArchiveProblem;

private:
    void showArchiveProblem();
};

}  // namespace stampel
