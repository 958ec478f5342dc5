#pragma once
// The program told to end while it is busy. A modal dialog runs a message
// loop of its own, and the request to end (a signal, the end of the desktop
// session) may arrive inside it; closing windows from there would delete the
// dialog from inside its own loop. So every modal dialog of the program runs
// through execModal: a request to end closes the dialogs as if cancelled, and
// the work that opened them learns through endRequested() that it is to stop
// rather than carry on.

#include <functional>

class QDialog;
class QObject;

namespace stampel {

// Notes that the program is to end. Safe to call from a signal handler.
void noteEndRequested() noexcept;
// Whether the program has been told to end. Loading and the activations at
// start-up stop at the next point where they can.
bool endRequested() noexcept;
// Tests start each case afresh.
void resetEndRequest();

// Runs `dialog` modally and returns its result. When the program is told to
// end while the dialog is open, the dialog closes and `cancelResult` comes
// back, whatever was pressed; when it was told before, the dialog is not
// shown at all.
int execModal(QDialog& dialog, int cancelResult);

// How many modal dialogs of the program are open, one inside the other.
int modalDepth();

// Closes every modal dialog that is open, the innermost first, as if
// cancelled: their loops end as soon as control returns to them.
void endModalDialogs();

// Runs `then` in the main loop once no modal dialog is open any longer, and
// not at all if `context` is gone by then.
void afterModalDialogs(QObject* context, std::function<void()> then);

}  // namespace stampel
