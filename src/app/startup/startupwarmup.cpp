#include "app/startup/startupwarmup.h"

#include <QImageReader>

#include <system_error>

#ifdef STAMPEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace stampel {

StartupWarmUp::StartupWarmUp()
{
    // A thread that cannot be started leaves it all to Qt, as before.
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        fontsRead_ = true;
    }
}

StartupWarmUp::~StartupWarmUp()
{
    finish();
}

void StartupWarmUp::finish()
{
    reach(Step::Ending);
    if (thread_.joinable())
        thread_.join();
}

void StartupWarmUp::applicationMade()
{
    reach(Step::PluginsAllowed);
}

void StartupWarmUp::waitForFonts()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return fontsRead_; });
}

void StartupWarmUp::reach(Step step)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (step_ < step)
            step_ = step;
    }
    changed_.notify_all();
}

void StartupWarmUp::run()
{
#ifdef STAMPEL_HAVE_FONTCONFIG
    FcInit();
#endif
    {
        std::unique_lock<std::mutex> lock(mutex_);
        fontsRead_ = true;
        changed_.notify_all();
        // Qt's plugins only once the application object is there: it tells
        // Qt where they are.
        changed_.wait(lock, [this] { return step_ >= Step::PluginsAllowed; });
        if (step_ == Step::Ending)
            return;
    }
    QImageReader::supportedImageFormats();
}

}  // namespace stampel
