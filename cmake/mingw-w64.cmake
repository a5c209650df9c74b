# Shared part of the MinGW-w64 toolchain files; they set TOOLCHAIN_TRIPLET and the processor.
# The posix thread model gives std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TOOLCHAIN_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_TRIPLET}-windres)
# The static libpng that scripts/setup.sh builds lives under /opt/nickgen-deps.
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_TRIPLET} /opt/nickgen-deps/${TOOLCHAIN_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything links statically, zlib included (its import library would bring zlib1.dll).
set(ZLIB_USE_STATIC_LIBS ON)
