#include "app/startup/fontwarmup.h"

#include <system_error>

#ifdef STAMPEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace stampel {

FontWarmUp::FontWarmUp()
{
#ifdef STAMPEL_HAVE_FONTCONFIG
    // A thread that cannot be started leaves the reading to Qt, as before.
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
#endif
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace stampel
