# Shared part of the mingw-w64 toolchain files. TORVANE_TRIPLE is set by the caller.
set(CMAKE_C_COMPILER   ${TORVANE_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORVANE_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TORVANE_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TORVANE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests run under Wine (Debian's wine starts 32- and 64-bit programs alike), through a script
# that keeps the desktop's process off ctest's pipes.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-test.sh)
