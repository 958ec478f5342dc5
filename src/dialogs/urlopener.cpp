/*
 * Keeps one replaceable URL opener; the desktop's handler serves while it is empty.
 */
#include "dialogs/urlopener.h"

#include <QDesktopServices>

namespace stampel {

namespace {

UrlOpener& opener()
{
    static UrlOpener o;
    return o;
}

}  // namespace

void openUrl(const QUrl& url)
{
    // An empty std::function tests false here.
    if (const UrlOpener& o = opener())
        o(url);
    else
        QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener o)
{
    opener() = std::move(o);
}

}  // namespace stampel
