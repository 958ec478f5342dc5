# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the "posix"
# threading flavour, which has std::thread and std::mutex):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSTAMPEL_CORE_ONLY=ON
# The programs are linked statically, so Wine runs them without MinGW's DLLs.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(STAMPEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${STAMPEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STAMPEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${STAMPEL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${STAMPEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
