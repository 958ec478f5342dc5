#include "base/runlock.h"

#include <cstdint>
#include <cstdio>

#include "core/paths.h"

namespace stampel {

namespace {

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// FNV-1a, 64 bits: the same number for the same name in every build, on
// every platform. A name is any bytes; two names meeting on one number would
// only refuse a run that could have gone ahead.
std::uint64_t nameHash(const std::string& name)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

}  // namespace

std::string fileLockName(const FileIdentity& file)
{
    return "stampel-run-file-" + hex(file.device) + "-" + hex(file.file) + ".lock";
}

std::string nameLockName(const FileIdentity& folder, const std::string& name)
{
    return "stampel-run-name-" + hex(folder.device) + "-" + hex(folder.file) + "-" + hex(nameHash(name)) +
        ".lock";
}

FileLockResult RunLock::lock(const std::string& lockPath, std::string& why)
{
    FileLockHandle handle = kNoFileLock;
    const FileLockResult result = lockFileForProcess(lockPath, handle, why);
    if (result == FileLockResult::Locked)
        held_.push_back({lockPath, handle});
    return result;
}

bool RunLock::take(const std::string& folder, const std::string& path, std::string& message)
{
    release();
    folder_ = folder;
    file_ = path;
    refused_ = Refused::None;
    std::string why;
    const std::string real = resolvedFilePath(path, why);
    const auto folderId = real.empty() ? std::nullopt : fileIdentity(ParentFolder(real), why);
    const auto fileId = folderId ? fileIdentity(real, why) : std::nullopt;
    if (!fileId) {
        message = "cannot read " + path + ": " + why;
        refused_ = Refused::NoFile;
        return false;
    }
    const std::string locks[] = {folder + "/" + nameLockName(*folderId, FileNamePart(real)),
                                 folder + "/" + fileLockName(*fileId)};
    for (const std::string& lockPath : locks) {
        switch (lock(lockPath, why)) {
        case FileLockResult::Locked:
            continue;
        case FileLockResult::Busy:
            message = path + " is already run by another stampel --headless";
            refused_ = Refused::Busy;
            break;
        case FileLockResult::CannotOpen:
            message = "cannot make the lock file " + lockPath + ": " + why;
            break;
        case FileLockResult::CannotLock:
            message = "cannot lock " + lockPath + ": " + why;
            break;
        }
        if (refused_ == Refused::None)
            refused_ = Refused::CannotLock;
        release();
        return false;
    }
    start_ = current_ = *fileId;
    return true;
}

void RunLock::follow()
{
    if (held_.size() < 2)
        return;
    std::string why;
    const auto now = fileIdentity(file_, why);
    if (!now || *now == current_)
        return;
    if (*now == start_) {
        // Back to the file the run started on, which it never let go of.
        dropFollowed();
        current_ = start_;
        return;
    }
    // Another run may have the new file already (started on a hard link to
    // it): this run then keeps what it has.
    if (lock(folder_ + "/" + fileLockName(*now), why) != FileLockResult::Locked)
        return;
    const Held taken = held_.back();
    held_.pop_back();
    dropFollowed();
    held_.push_back(taken);
    current_ = *now;
}

void RunLock::dropFollowed()
{
    while (held_.size() > 2) {
        releaseAndRemoveFileLock(held_.back().handle, held_.back().path);
        held_.pop_back();
    }
}

void RunLock::release()
{
    for (const Held& h : held_)
        releaseAndRemoveFileLock(h.handle, h.path);
    held_.clear();
}

std::vector<std::string> RunLock::lockPaths() const
{
    std::vector<std::string> paths;
    for (const Held& h : held_)
        paths.push_back(h.path);
    return paths;
}

}  // namespace stampel
