#pragma once
// Reading a whole file, and replacing a whole file so that it is never seen
// half written. Both platforms' forms live here side by side.

#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

namespace stampel {

// Reads the whole file into `data`. A missing file is no failure: `missing`
// comes back true and `data` empty. Any other failure gives an Error.
std::optional<Error> readWholeFile(const std::string& path, std::string& data, bool& missing);

// Writes `bytes` so that the file on disk is always either the old or the new
// content: a temporary file in the same folder is written, flushed to disk and
// renamed over the old one. Keeps the old file's permission bits; a symbolic
// link is written through to its target and stays a link. Failures (read-only
// file or folder, missing folder, full disk) come back as an Error (70
// Permission denied, 76 Path not found, 61 Disk full, ...), and no temporary
// file is left behind.
std::optional<Error> writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace stampel
