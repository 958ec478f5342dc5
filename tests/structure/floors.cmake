# The floors of src/, bottom to top. A file may include its own floor and the
# floors below it, never one above: a lower file that needs something from
# higher up means a shared piece lives on the wrong floor.
#   cmake -DSRC=<path to src> -P floors.cmake
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<path to src> -P floors.cmake")
endif()

set(floors core base history dialogs session settings app)

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(faults)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" own "${file}")
  list(FIND floors "${own}" ownLevel)
  if(ownLevel LESS 0)
    list(APPEND faults "${file}: the folder ${own} is on no floor")
    continue()
  endif()
  file(STRINGS ${SRC}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^/>\"]+/")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[<\"]([^/>\"]+)/[^>\"]*[>\"]" include "${line}")
    set(folder "${CMAKE_MATCH_1}")
    list(FIND floors "${folder}" level)
    # <sys/socket.h> and the like belong to no floor of ours.
    if(level LESS 0 AND include MATCHES "^<")
      continue()
    endif()
    if(level LESS 0)
      list(APPEND faults "${file}: includes ${include}, which is on no floor")
    elseif(level GREATER ownLevel)
      list(APPEND faults "${file}: includes ${include}, above its own floor (${own})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that lean upward (floors, bottom to top: ${floors}):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files, every include on its own floor or below")
