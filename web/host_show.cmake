# The show on the page, in site/show, with site/show.json listing its files
# for the page to fetch: the built-in show, made by a host build of the
# generator (REPORT_HOST_BUILD's, or one made in build-web/host), or the show
# folder REPORT_WEB_SHOW, copied as it is. For the built-in show the host
# build also writes the reference model's frames that the browser tests hold
# the page to, into WEB_REFERENCE_DIR (empty for a show of one's own).
set(WEB_REFERENCE_DIR "")
set(WEB_SHOW_DIR ${WEB_SITE_DIR}/show)
set(show_stamp ${CMAKE_CURRENT_BINARY_DIR}/show.made)
# Which show the page plays, in a file that changes only with the choice:
# another choice makes the page's show again (with Makefiles, a changed
# command alone does not).
set(show_choice ${CMAKE_CURRENT_BINARY_DIR}/show-choice.txt)
file(CONFIGURE OUTPUT ${show_choice} CONTENT "${REPORT_WEB_SHOW}\n")
set(write_manifest ${CMAKE_COMMAND} -DSHOW_DIR=${WEB_SHOW_DIR} -DMANIFEST=${WEB_SITE_DIR}/show.json
  -P ${CMAKE_CURRENT_SOURCE_DIR}/show_manifest.cmake)

if(REPORT_WEB_SHOW)
  if(NOT IS_DIRECTORY ${REPORT_WEB_SHOW})
    message(FATAL_ERROR "REPORT_WEB_SHOW: ${REPORT_WEB_SHOW} is not a folder")
  endif()
  # Every file of the folder is a dependency, and a file added or removed
  # makes CMake look at the folder again.
  file(GLOB_RECURSE web_show_files CONFIGURE_DEPENDS ${REPORT_WEB_SHOW}/*)
  add_custom_command(OUTPUT ${show_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_SHOW_DIR} ${WEB_SITE_DIR}/icon.png
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${REPORT_WEB_SHOW} ${WEB_SHOW_DIR}
    COMMAND ${write_manifest}
    COMMAND ${CMAKE_COMMAND} -E touch ${show_stamp}
    DEPENDS ${web_show_files} ${show_choice}
    COMMENT "Putting the show of ${REPORT_WEB_SHOW} on the page"
    VERBATIM)
  add_custom_target(web_show ALL DEPENDS ${show_stamp})
  # No icon of its own: an empty one spares the browser asking for favicon.ico.
  set(WEB_PAGE_ICON "data:,")
  return()
endif()

# The host tools: the generator and the reference frames' writer.
set(host_targets report-make web_reference_frames)
if(EXISTS ${REPORT_HOST_BUILD}/CMakeCache.txt)
  # The host tree's, brought up to date first.
  set(host_dir ${REPORT_HOST_BUILD})
  add_custom_target(host_tools
    COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target ${host_targets}
    BYPRODUCTS ${host_dir}/content/report-make ${host_dir}/tests/web_reference_frames
    COMMENT "Bringing the host tools of ${host_dir} up to date"
    VERBATIM)
else()
  # A host tree of the web build's own, for the tools alone, with the
  # machine's own compilers (whatever the environment says).
  set(host_dir ${CMAKE_BINARY_DIR}/host)
  ExternalProject_Add(host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${host_targets} --parallel ${WEB_LIBRARY_JOBS}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host_dir}/content/report-make ${host_dir}/tests/web_reference_frames)
endif()
set(report_make ${host_dir}/content/report-make)

# The show maker draws the show's icon too: the page takes its 32 x 32 one.
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${show_stamp}
  COMMAND ${report_make} --builtin ${WEB_SHOW_DIR} --icons ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${icon_dir}/32x32/apps/report.png ${WEB_SITE_DIR}/icon.png
  COMMAND ${write_manifest}
  COMMAND ${CMAKE_COMMAND} -E touch ${show_stamp}
  DEPENDS ${report_make} ${show_choice}
  COMMENT "Making the built-in show on the page"
  VERBATIM)
add_custom_target(web_show ALL DEPENDS ${show_stamp})
add_dependencies(web_show host_tools)
set(WEB_PAGE_ICON "icon.png")

set(WEB_REFERENCE_DIR ${CMAKE_CURRENT_BINARY_DIR}/reference)
set(write_references ${host_dir}/tests/web_reference_frames)
add_custom_command(OUTPUT ${WEB_REFERENCE_DIR}/intro.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_REFERENCE_DIR}
  COMMAND ${write_references} ${WEB_SHOW_DIR} ${WEB_REFERENCE_DIR}
  DEPENDS ${write_references} ${show_stamp}
  COMMENT "Writing the reference frames of the browser tests"
  VERBATIM)
add_custom_target(web_references ALL DEPENDS ${WEB_REFERENCE_DIR}/intro.bin)
add_dependencies(web_references host_tools)
