#pragma once
// Renaming a file without ever replacing one that already bears the new name.

#include <optional>
#include <string>

#include "core/error.h"

namespace stampel {

// Renames `from` to `to`. Fails, leaving both names as they were, when `to`
// exists, also when another program creates it at the same moment. A missing
// `from` is error 53; a missing folder, its own or the new name's, is 76.
// Paths are UTF-8 text on every platform.
std::optional<Error> RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace stampel
