#pragma once
// Where the program opens a web address or a folder: the desktop's handler
// for it (QDesktopServices), never a shell. Tests put an opener of their own
// in its place and see what would have been opened.

#include <QUrl>

#include <functional>

namespace stampel {

using UrlOpener = std::function<void(const QUrl&)>;

// Opens `url` with the opener set, or the desktop's handler.
void openUrl(const QUrl& url);

// An empty function restores the desktop's handler.
void setUrlOpener(UrlOpener opener);

}  // namespace stampel
