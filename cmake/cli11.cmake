# CLI11 (Debian's libcli11-dev, header-only), which reads nickgen's options, as the target
# cli11_headers. The cross builds use the same headers, found on the build machine; their
# include path gets a folder in the build tree that holds only a link to CLI/, never
# /usr/include itself, whose C library headers would stand in for MinGW's.
include_guard(GLOBAL)

find_path(NICKNAME_CLI11_INCLUDE_DIR CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH
          DOC "the folder that holds CLI11's CLI/ (libcli11-dev)")
if(NOT NICKNAME_CLI11_INCLUDE_DIR)
  message(FATAL_ERROR "CLI11 not found: install libcli11-dev (scripts/setup.sh does)")
endif()

set(cli11_only ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${cli11_only})
file(CREATE_LINK ${NICKNAME_CLI11_INCLUDE_DIR}/CLI ${cli11_only}/CLI SYMBOLIC)

add_library(cli11_headers INTERFACE)
# SYSTEM: CLI11's own warnings are not ours to mend.
target_include_directories(cli11_headers SYSTEM INTERFACE ${cli11_only})
