/*
 * Runs a command's work and turns a Failure or any std::exception into one error history entry and
 * a false return.
 */
#include "history/reported.h"

#include <exception>

#include "base/seams.h"
#include "core/error.h"
#include "history/entrytext.h"
#include "history/historypane.h"

namespace stampel {

bool runReported(const char* context, const std::function<void()>& work,
                 const std::function<void()>& onFailure)
{
    Error failure;
    try {
        work();
        return true;
    } catch (const Failure& f) {
        failure = f.error;
    } catch (const std::exception& e) {
        failure = Error{51, e.what()};
    }
    // The entry is written outside the try block, so a Failure thrown by AddToHistory itself, for
    // example when there is no pane, reaches the caller.
    if (onFailure)
        onFailure();
    AddToHistory(IconError, entry::error(nowTimestamp(), context, failure));
    return false;
}

}  // namespace stampel
