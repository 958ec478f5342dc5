#pragma once
// A file system of names only, for the planner: the paths given are files
// (or folders), every other path is missing. A folder lists the files and
// folders directly in it; `links` are entries that are not regular files.
// `writers` names the programs holding a file open. It counts its looks.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/paths.h"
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
        return files.count(path) || links.count(path) ? PathKind::File : PathKind::Missing;
    }

    std::vector<Entry> list(const std::string& folder) const override
    {
        ++listings;
        std::vector<Entry> out;
        const auto add = [&](const std::set<std::string>& paths, bool regular) {
            for (const std::string& p : paths) {
                if (ParentFolder(p) == folder)
                    out.push_back(Entry{FileNamePart(p), regular});
            }
        };
        add(files, true);
        add(folders, false);
        add(links, false);
        return out;
    }

    std::vector<OpenWriter> openWriters(const std::string& path) const override
    {
        const auto it = writers.find(path);
        return it == writers.end() ? std::vector<OpenWriter>{} : it->second;
    }

    std::set<std::string> files;
    std::set<std::string> folders;
    std::set<std::string> links;
    std::map<std::string, std::vector<OpenWriter>> writers;
    mutable int looks = 0;
    mutable int listings = 0;
};

}  // namespace stampel::test
