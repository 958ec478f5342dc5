#pragma once
// Names a screen reader reads for controls that Qt would otherwise name by
// what they show.

#include <QString>

class QComboBox;

namespace stampel {

// From now on, a combo box is read by screen readers by its accessible name
// where it has one, on every platform. Qt does so on Windows and macOS only:
// on Linux it names a combo box by its current text ("05", "AM") and leaves
// the name to the label that has the box as its buddy, which a box beside
// another ("Minute", beside the hour) does not have. Call it once the
// QApplication exists and before the combo boxes are made: Qt keeps the first
// interface it makes for a box, and makes one as soon as the box's current
// item is set. A box with no name of its own is read by its text as before.
void readComboBoxNames();

// The name of `box`, and of its text field where it takes typing.
void setComboBoxName(QComboBox* box, const QString& name);

}  // namespace stampel
