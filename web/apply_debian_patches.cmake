# Applies the patches of a Debian source package's debian.tar.xz to an
# unpacked upstream tree, in the order of debian/patches/series, as
# `dpkg-source -x` does. Run with cmake -P from the upstream tree:
#   cmake -DDEBIAN_TARBALL=<file> -P apply_debian_patches.cmake
if(NOT DEBIAN_TARBALL)
  message(FATAL_ERROR "DEBIAN_TARBALL is not set")
endif()
find_program(PATCH_PROGRAM patch REQUIRED)
file(ARCHIVE_EXTRACT INPUT "${DEBIAN_TARBALL}" DESTINATION "${CMAKE_CURRENT_BINARY_DIR}")
set(patches "${CMAKE_CURRENT_BINARY_DIR}/debian/patches")
if(NOT EXISTS "${patches}/series")
  return()
endif()
file(STRINGS "${patches}/series" series)
foreach(line IN LISTS series)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  # A series line may carry patch options after the name (-p1 is the default).
  separate_arguments(words UNIX_COMMAND "${line}")
  list(POP_FRONT words name)
  if(NOT words)
    set(words -p1)
  endif()
  message(STATUS "Debian patch ${name}")
  execute_process(COMMAND "${PATCH_PROGRAM}" ${words} --forward --batch --silent -i "${patches}/${name}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Debian patch ${name} does not apply")
  endif()
endforeach()
