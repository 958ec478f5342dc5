#include "core/paths.h"

namespace stampel {

std::string FileNamePart(std::string_view path, std::string_view separators)
{
    const std::size_t k = path.find_last_of(separators);
    return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::string ParentFolder(std::string_view path, std::string_view separators)
{
    const std::size_t k = path.find_last_of(separators);
    if (k == std::string_view::npos)
        return ".";
    return std::string(path.substr(0, k == 0 ? 1 : k));
}

}  // namespace stampel
