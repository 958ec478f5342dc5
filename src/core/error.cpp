#include "core/error.h"

#include <cerrno>
#include <cstring>

namespace stampel {

Error makeError(int number)
{
    switch (number) {
    case err::Overflow: return {number, "Overflow"};
    case err::SubscriptOutOfRange: return {number, "Subscript out of range"};
    case err::FileNotFound: return {number, "File not found"};
    case err::FileAlreadyExists: return {number, "File already exists"};
    case err::DiskFull: return {number, "Disk full"};
    case err::PermissionDenied: return {number, "Permission denied"};
    case err::PathFileAccessError: return {number, "Path/File access error"};
    case err::PathNotFound: return {number, "Path not found"};
    case err::InvalidPropertyValue: return {number, "Invalid property value"};
    default: return {number, "Application-defined or object-defined error"};
    }
}

Error errorFromErrno(int sysErrno)
{
    switch (sysErrno) {
    case ENOENT: return makeError(err::FileNotFound);
    case EEXIST:
    case ENOTEMPTY: return makeError(err::FileAlreadyExists);
    case EACCES:
    case EPERM:
    case EROFS: return makeError(err::PermissionDenied);
    case EBUSY:
    case ETXTBSY:
    case EISDIR: return makeError(err::PathFileAccessError);
    case ENOTDIR:
    case ENAMETOOLONG: return makeError(err::PathNotFound);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return makeError(err::DiskFull);
    default: return {sysErrno, std::strerror(sysErrno)};
    }
}

}  // namespace stampel
