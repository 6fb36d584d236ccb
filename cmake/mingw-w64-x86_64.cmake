# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model).
# The runtime is linked statically: the programs need no DLL beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(prefisso x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${prefisso}-gcc-posix)
set(CMAKE_CXX_COMPILER ${prefisso}-g++-posix)
set(CMAKE_RC_COMPILER ${prefisso}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${prefisso})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The tests run the programs under Wine.
find_program(TAGLI_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TAGLI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAGLI_WINE})
endif()
