#include "history/entrytext.h"

namespace stampel::entry {

std::string programStarted(const std::string& timestamp)
{
    return " " + timestamp + " : Stampel program started";
}

std::string activated(const std::string& timestamp, const std::string& caption)
{
    return " " + timestamp + " : " + caption + " Activated ";
}

std::string deactivated(const std::string& timestamp, const std::string& caption)
{
    return " " + timestamp + " : " + caption + " Deactivated ";
}

std::string renamed(const std::string& timestamp, const std::string& inputPath, const std::string& newPath)
{
    return " " + timestamp + " " + inputPath + " has been renamed " + newPath;
}

std::string caughtUp(const std::string& timestamp, const std::string& inputPath, const std::string& newPath)
{
    return renamed(timestamp, inputPath, newPath) + " (caught up)";
}

std::string inputMissing(const std::string& timestamp, const std::string& oldFileName)
{
    return " " + timestamp + " : Error: " + oldFileName + " does not exist.";
}

std::string inputIsFolder(const std::string& timestamp, const std::string& oldFileName)
{
    return " " + timestamp + " : Error: " + oldFileName + " is a folder, not a file.";
}

std::string error(const std::string& timestamp, const char* context, const Error& e)
{
    return " " + timestamp + context + std::to_string(e.number) + " : " + e.description;
}

std::string sessionsNotOpened(const std::string& timestamp, int skipped)
{
    return " " + timestamp + " : " + std::to_string(skipped) +
        " empty sessions were not opened: the settings file counts more sessions than it holds";
}

}  // namespace stampel::entry
