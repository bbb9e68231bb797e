# Cross build for 64-bit Windows with mingw-w64 (posix threads, for std::thread and
# std::mutex); the test executables run under Wine through CTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian names the loader wine-stable; other systems call it wine.
find_program(GLOWDOCK_WINE NAMES wine wine-stable)
if(GLOWDOCK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLOWDOCK_WINE})
endif()

# Wine has no libstdc++, libgcc or winpthread DLLs: every executable carries its runtime.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
