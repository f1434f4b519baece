# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::mutex and std::thread need). Libraries are looked for in the target's own root and in
# TESSERA_WINDOWS_DEPS (scripts/build-windows-deps.sh installs them there; by default the deps
# folder of the build), never on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESSERA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSERA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSERA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSERA_MINGW}-windres)
set(CMAKE_AR ${TESSERA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TESSERA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TESSERA_MINGW})
if(NOT TESSERA_WINDOWS_DEPS)
  set(TESSERA_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps)
endif()
if(EXISTS ${TESSERA_WINDOWS_DEPS})
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TESSERA_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools run under Wine on this machine.
find_program(TESSERA_WINE wine)
if(TESSERA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSERA_WINE})
endif()
