/*
 * Builds Error values. The familiar numbers get fixed English descriptions, and system codes from
 * errno or, on Windows, GetLastError map onto those numbers where one fits. Codes without a match
 * keep the system's own number and text.
 */
#include "core/error.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace stampel {

Error makeError(int number)
{
    // Any other number, including 0 or a negative one, keeps its value and gets the generic
    // description.
    switch (number) {
    case err::Overflow:
        return {number, "Overflow"};
    case err::OutOfMemory:
        return {number, "Out of memory"};
    case err::SubscriptOutOfRange:
        return {number, "Subscript out of range"};
    case err::TypeMismatch:
        return {number, "Type mismatch"};
    case err::BadFileName:
        return {number, "Bad file name or number"};
    case err::FileNotFound:
        return {number, "File not found"};
    case err::FileAlreadyExists:
        return {number, "File already exists"};
    case err::DiskFull:
        return {number, "Disk full"};
    case err::PermissionDenied:
        return {number, "Permission denied"};
    case err::PathFileAccessError:
        return {number, "Path/File access error"};
    case err::PathNotFound:
        return {number, "Path not found"};
    case err::InvalidPropertyValue:
        return {number, "Invalid property value"};
    default:
        return {number, "Application-defined or object-defined error"};
    }
}

Error errorFromErrno(int sysErrno)
{
    switch (sysErrno) {
    case ENOENT:
        return makeError(err::FileNotFound);
    case EEXIST:
    // A non-empty folder in the way is reported the same as an existing file.
    case ENOTEMPTY:
        return makeError(err::FileAlreadyExists);
    case EACCES:
    case EPERM:
    case EROFS:
        return makeError(err::PermissionDenied);
    case EBUSY:
    case ETXTBSY:
    // Something in use, or a folder where a file was expected, is an access error rather than a
    // missing path.
    case EISDIR:
        return makeError(err::PathFileAccessError);
    case ENOTDIR:
    case ENAMETOOLONG:
        return makeError(err::PathNotFound);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return makeError(err::DiskFull);
    default:
        // The raw errno value becomes the number, so what is shown here depends on the platform.
        return {sysErrno, std::strerror(sysErrno)};
    }
}

#ifdef _WIN32

Error errorFromWindows(unsigned long code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return makeError(err::FileNotFound);
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return makeError(err::FileAlreadyExists);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return makeError(err::PermissionDenied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DIRECTORY:
        return makeError(err::PathFileAccessError);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
        return makeError(err::PathNotFound);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return makeError(err::DiskFull);
    default:
        break;
    }
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
    // through the cast argument; LocalFree below releases it.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Stays the description when the system has no text for the code.
    std::string description = "System error";
    if (length > 0) {
        // The first call only measures the UTF-8 size in bytes; the second fills a string of that
        // size.
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        description.assign(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), description.data(), bytes, nullptr,
                            nullptr);
        // The system's texts end with a full stop and a line break.
        while (!description.empty() &&
               (description.back() == '\n' || description.back() == '\r' || description.back() == ' ' ||
                description.back() == '.'))
            description.pop_back();
    }
    LocalFree(text);
    // The Windows code itself becomes the number, in the same way as the unmatched errno values
    // above.
    return {static_cast<int>(code), description};
}

#endif

}  // namespace stampel
