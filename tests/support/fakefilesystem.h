#pragma once
// A file system of names only, for the planner: the paths given are files
// (or folders), every other path is missing. It counts its looks.

#include <set>
#include <string>

#include "session/planner.h"

namespace stampel::test {

class FakeFileSystem final : public FileSystemView {
public:
    FakeFileSystem() = default;
    FakeFileSystem(std::set<std::string> files, std::set<std::string> folders = {})
        : files(std::move(files)), folders(std::move(folders))
    {}

    PathKind kind(const std::string& path) const override
    {
        ++looks;
        if (folders.count(path))
            return PathKind::Folder;
        return files.count(path) ? PathKind::File : PathKind::Missing;
    }

    std::set<std::string> files;
    std::set<std::string> folders;
    mutable int looks = 0;
};

}  // namespace stampel::test
