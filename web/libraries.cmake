# libjpeg-turbo and libxmp for the web, compiled with emcc from Debian's own
# source packages, kept in third_party/ (the upstream .orig tarballs with
# their licences, Debian's patches, the .dsc; see third_party/README.md).
# Each is checked against third_party/SHA256SUMS, unpacked, patched as Debian
# patches it and built once per build tree, outside the program's own quick
# loop: a change to the program never builds them again.
#
# Defines the imported targets JPEG::JPEG and PkgConfig::XMP, as the desktop
# build's finds do, and Threads::Threads as nothing: the program in the
# browser has one thread.
include(ExternalProject)
# The unpacked sources take the time of unpacking (CMake 3.24's default).
if(POLICY CMP0135)
  cmake_policy(SET CMP0135 NEW)
endif()

set(WEB_THIRD_PARTY ${PROJECT_SOURCE_DIR}/third_party)
file(STRINGS ${WEB_THIRD_PARTY}/SHA256SUMS web_checksum_lines)
# The recorded SHA-256 of a file of third_party/ into `out`.
function(web_recorded_checksum file out)
  foreach(line IN LISTS web_checksum_lines)
    if(line MATCHES "^([0-9a-f]+) +\\*?${file}$")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "third_party/SHA256SUMS records no checksum for ${file}")
endfunction()

# Debian's emcc needs these where node is not Debian's own (the JavaScript
# optimiser's module `acorn`), and output run under node needs fetch off to
# read its .wasm: the configure checks run that way.
set(WEB_NODE_ENVIRONMENT NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch)
set(WEB_RUN_WITH_NODE_ENVIRONMENT ${CMAKE_COMMAND} -E env ${WEB_NODE_ENVIRONMENT})
set(WEB_LIBRARY_C_FLAGS "-O2")
# Jobs for the libraries' own builds, which run outside this build's job server.
include(ProcessorCount)
ProcessorCount(WEB_LIBRARY_JOBS)
if(WEB_LIBRARY_JOBS EQUAL 0)
  set(WEB_LIBRARY_JOBS 2)
endif()

# The source package `package` as third_party/ holds it (the one .dsc there
# names its version): sets `orig` and `debian` to its two tarballs and
# `orig_sha256` to the orig's recorded checksum, having checked the Debian
# tarball against its own.
macro(web_source_package package)
  file(GLOB dsc RELATIVE ${WEB_THIRD_PARTY} ${WEB_THIRD_PARTY}/${package}_*.dsc)
  list(LENGTH dsc dsc_count)
  if(NOT dsc_count EQUAL 1)
    message(FATAL_ERROR "third_party/ should hold one ${package}_*.dsc, not ${dsc_count}")
  endif()
  file(STRINGS ${WEB_THIRD_PARTY}/${dsc} version_line REGEX "^Version: ")
  # [epoch:]upstream-revision; the file names leave the epoch out.
  if(NOT version_line MATCHES "^Version: ([0-9]+:)?([^ ]+)-([^- ]+)$")
    message(FATAL_ERROR "third_party/${dsc}: no Debian version found")
  endif()
  set(orig ${package}_${CMAKE_MATCH_2}.orig.tar.gz)
  set(debian ${package}_${CMAKE_MATCH_2}-${CMAKE_MATCH_3}.debian.tar.xz)
  web_recorded_checksum(${orig} orig_sha256)
  web_recorded_checksum(${debian} debian_sha256)
  file(SHA256 ${WEB_THIRD_PARTY}/${debian} found)
  if(NOT found STREQUAL debian_sha256)
    message(FATAL_ERROR "third_party/${debian} does not match third_party/SHA256SUMS")
  endif()
endmacro()

web_source_package(libjpeg-turbo)
set(jpeg_prefix ${CMAKE_BINARY_DIR}/third_party/libjpeg-turbo)
ExternalProject_Add(libjpeg_turbo_web
  PREFIX ${jpeg_prefix}
  URL ${WEB_THIRD_PARTY}/${orig}
  URL_HASH SHA256=${orig_sha256}
  PATCH_COMMAND ${CMAKE_COMMAND} -DDEBIAN_TARBALL=${WEB_THIRD_PARTY}/${debian} -P ${CMAKE_CURRENT_LIST_DIR}/apply_debian_patches.cmake
  # Only the static libjpeg, without SIMD (none for WebAssembly here), the
  # TurboJPEG API or the tools. The configure checks run under node, so the
  # word size comes out as WebAssembly's.
  CONFIGURE_COMMAND ${WEB_RUN_WITH_NODE_ENVIRONMENT} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
    -G ${CMAKE_GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS_RELEASE=${WEB_LIBRARY_C_FLAGS} -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static --parallel ${WEB_LIBRARY_JOBS}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory ${jpeg_prefix}/include ${jpeg_prefix}/lib
  COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/jpeglib.h <SOURCE_DIR>/jmorecfg.h <SOURCE_DIR>/jerror.h
    <BINARY_DIR>/jconfig.h ${jpeg_prefix}/include
  COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libjpeg.a ${jpeg_prefix}/lib
  COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/LICENSE.md <SOURCE_DIR>/README.ijg ${jpeg_prefix}
  BUILD_BYPRODUCTS ${jpeg_prefix}/lib/libjpeg.a
  LOG_CONFIGURE ON LOG_BUILD ON LOG_PATCH ON LOG_OUTPUT_ON_FAILURE ON)

web_source_package(libxmp)
set(xmp_prefix ${CMAKE_BINARY_DIR}/third_party/libxmp)
ExternalProject_Add(libxmp_web
  PREFIX ${xmp_prefix}
  URL ${WEB_THIRD_PARTY}/${orig}
  URL_HASH SHA256=${orig_sha256}
  PATCH_COMMAND ${CMAKE_COMMAND} -DDEBIAN_TARBALL=${WEB_THIRD_PARTY}/${debian} -P ${CMAKE_CURRENT_LIST_DIR}/apply_debian_patches.cmake
  # Its own configure script, as shipped (the patches to configure.ac only
  # matter for shared libraries); only the static library is built.
  BUILD_IN_SOURCE ON
  CONFIGURE_COMMAND ${WEB_RUN_WITH_NODE_ENVIRONMENT} emconfigure ./configure --disable-shared --enable-static
    CFLAGS=${WEB_LIBRARY_C_FLAGS}
  BUILD_COMMAND $(MAKE) lib/libxmp.a
  INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory ${xmp_prefix}/include ${xmp_prefix}/lib
  COMMAND ${CMAKE_COMMAND} -E copy include/xmp.h ${xmp_prefix}/include
  COMMAND ${CMAKE_COMMAND} -E copy lib/libxmp.a ${xmp_prefix}/lib
  COMMAND ${CMAKE_COMMAND} -E copy docs/COPYING.LIB ${xmp_prefix}
  BUILD_BYPRODUCTS ${xmp_prefix}/lib/libxmp.a
  LOG_CONFIGURE ON LOG_BUILD ON LOG_PATCH ON LOG_OUTPUT_ON_FAILURE ON)

# An imported library `name` made by the external project `project` under `prefix`.
function(web_imported_library name project prefix file)
  file(MAKE_DIRECTORY ${prefix}/include)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION ${prefix}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
  add_dependencies(${name} ${project})
endfunction()
web_imported_library(JPEG::JPEG libjpeg_turbo_web ${jpeg_prefix} libjpeg.a)
web_imported_library(PkgConfig::XMP libxmp_web ${xmp_prefix} libxmp.a)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# libxmp was built with its symbols marked by visibility; its header, told
# so, marks them the same way, instead of including emscripten.h inside its
# extern "C" block (which C++ cannot compile).
set_property(TARGET PkgConfig::XMP PROPERTY INTERFACE_COMPILE_DEFINITIONS XMP_SYM_VISIBILITY)
