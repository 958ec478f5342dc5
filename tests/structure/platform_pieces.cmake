# The same source builds on every platform. What differs lives in a few small
# files, one facility each, with the POSIX and the Windows form side by side;
# src/core, which is built and tested for Windows on its own, keeps its
# platform forms beside each other in its files as well. No other file of src/
# asks which platform it is built for: a new Windows branch belongs in one of
# these files, or in a new one listed here.
#   cmake -DSRC=<path to src> -P platform_pieces.cmake
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<path to src> -P platform_pieces.cmake")
endif()

set(pieces
  app/desktop/autostart.cpp  # starting with the desktop: an autostart entry; the Run key
  base/programargs.cpp  # the command line as text, and the console answers go to
  base/settingsstore.cpp  # where the per-user settings store keeps the placement
  base/endrequests.cpp  # the system's requests to end the windowed program
  base/endwait.cpp      # the same, waited for without an event loop (--headless)
  base/filelock.cpp     # a lock on a file for this process; a file's resolved path
  base/localserver.cpp  # the name the running program listens under
  base/localsocket.h    # the socket it listens on: Qt's named pipes; a Unix domain socket
  base/localsocket.cpp
  base/registry.cpp     # the registry, where Windows names its tools
  session/rename.cpp    # renaming a file without replacing another
  session/openfiles.cpp # the programs that hold a file open for writing
  session/trash.cpp     # moving a file to the Trash
  session/fileactions.cpp  # an archive folder, a fresh input file, copy then truncate, delete
)

# The names by which a compiler or Qt tells that it builds for Windows.
set(word "[A-Za-z0-9_]")
set(windows "(^|[^A-Za-z0-9_])(_WIN32|_WIN64|WIN32|WIN64|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|Q_OS_WIN${word}*)([^A-Za-z0-9_]|$)")

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(faults)
foreach(file IN LISTS files)
  if(file MATCHES "^core/")
    continue()
  endif()
  list(FIND pieces "${file}" listed)
  if(listed GREATER_EQUAL 0)
    continue()
  endif()
  file(STRINGS ${SRC}/${file} lines REGEX "${windows}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND faults "${file}: ${line}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  list(JOIN pieces ", " names)
  message(FATAL_ERROR "Windows branches outside src/core and the files of the platform pieces "
                      "(${names}):\n  ${text}")
endif()
foreach(piece IN LISTS pieces)
  if(NOT EXISTS ${SRC}/${piece})
    message(FATAL_ERROR "${piece} is listed as a platform piece but is not in src/")
  endif()
endforeach()
list(LENGTH files count)
message(STATUS "${count} files, Windows branches only in src/core and the platform pieces")
