#pragma once
// A failure as the program reports it: a number and a description, the way the
// history pane shows them (" : Error: 53 : File not found").

#include <exception>
#include <string>
#include <utility>

namespace stampel {

struct Error {
    int number = 0;
    std::string description;

    friend bool operator==(const Error&, const Error&) = default;
};

// A failure raised to the caller's error trap, which reports it in the history
// pane and ends the operation.
struct Failure : std::exception {
    explicit Failure(Error e) : error(std::move(e)) {}
    const char* what() const noexcept override { return error.description.c_str(); }
    Error error;
};

// The familiar numbers for failures that have one.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
}  // namespace err

// The description that goes with one of the familiar numbers above.
Error makeError(int number);

// An operating-system error number (errno) turned into a familiar number where one
// fits, else kept as the system's own number with the system's own text.
Error errorFromErrno(int sysErrno);

#ifdef _WIN32
// A Windows error code (GetLastError) turned into a familiar number the same
// way, else kept as the system's own number with the system's own text.
Error errorFromWindows(unsigned long code);
#endif

}  // namespace stampel
