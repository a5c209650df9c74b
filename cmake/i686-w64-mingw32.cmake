# Cross toolchain for 32-bit Windows: the shipped build.
set(TOOLCHAIN_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
