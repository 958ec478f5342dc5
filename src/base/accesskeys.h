#pragma once
// Access keys (Alt and a letter) of the labels and buttons of a window that
// sits among many others in one main window.

class QAbstractButton;
class QWidget;

namespace stampel {

// Qt keeps every access key of every widget in one application-wide list, and
// looks through the whole of it each time an entry is added, enabled or
// removed; with a thousand session windows, opening and closing them grew
// with the square of their number. A key works only in the window that holds
// the focus, so one that cannot be reached need not be listed: with `live`
// false the labels' and buttons' keys of `window` (its own widgets, not those
// of a dialog it opened) leave the list, with true they come back. The texts,
// their underlined letters and the labels' buddies stay as they are.
void setAccessKeysLive(QWidget* window, bool live);

// A button whose text has just changed in a window whose keys are not live
// lets go of the key its new text took.
void keepAccessKeyOff(QAbstractButton* button);

}  // namespace stampel
