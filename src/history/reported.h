#pragma once
// The error trap of a command: what it runs that fails (a Failure, or any
// other exception) becomes one error entry in the history pane, and the
// command ends there; what it did before the failure stays done.

#include <functional>

namespace stampel {

// Runs `work`. A failure is written as " " + timestamp + context + number +
// " : " + description (a plain exception as 51), after `onFailure` (the beep
// of a failed rename, say). Returns whether `work` ran to its end.
bool runReported(const char* context, const std::function<void()>& work,
                 const std::function<void()>& onFailure = {});

}  // namespace stampel
