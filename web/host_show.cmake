# The show on the page, in site/show, with site/show.json listing its files
# for the page to fetch: the built-in show, made by a host build of the
# generator (REPORT_HOST_BUILD's, or one made in build-web/host), or the show
# folder REPORT_WEB_SHOW, copied as it is.
set(WEB_SHOW_DIR ${WEB_SITE_DIR}/show)
set(show_stamp ${CMAKE_CURRENT_BINARY_DIR}/show.made)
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
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_SHOW_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${REPORT_WEB_SHOW} ${WEB_SHOW_DIR}
    COMMAND ${write_manifest}
    COMMAND ${CMAKE_COMMAND} -E touch ${show_stamp}
    DEPENDS ${web_show_files}
    COMMENT "Putting the show of ${REPORT_WEB_SHOW} on the page"
    VERBATIM)
  add_custom_target(web_show ALL DEPENDS ${show_stamp})
  # No icon of its own: an empty one spares the browser asking for favicon.ico.
  set(WEB_PAGE_ICON "data:,")
  return()
endif()

if(EXISTS ${REPORT_HOST_BUILD}/CMakeCache.txt)
  # The host tree's generator, brought up to date first.
  set(make_show ${REPORT_HOST_BUILD}/content/make_show)
  add_custom_target(host_make_show
    COMMAND ${CMAKE_COMMAND} --build ${REPORT_HOST_BUILD} --target make_show
    BYPRODUCTS ${make_show}
    COMMENT "Bringing the generator of ${REPORT_HOST_BUILD} up to date"
    VERBATIM)
else()
  # A host tree of the web build's own, for the generator alone, with the
  # machine's own compilers (whatever the environment says).
  set(make_show ${CMAKE_BINARY_DIR}/host/content/make_show)
  ExternalProject_Add(host_make_show
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DREPORT_TESTS=OFF -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target make_show --parallel ${WEB_LIBRARY_JOBS}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${make_show})
endif()

# The generator draws the show's icon too: the page takes its 32 x 32 one.
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${show_stamp}
  COMMAND ${make_show} ${WEB_SHOW_DIR} --icons ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${icon_dir}/32x32/apps/report.png ${WEB_SITE_DIR}/icon.png
  COMMAND ${write_manifest}
  COMMAND ${CMAKE_COMMAND} -E touch ${show_stamp}
  DEPENDS ${make_show}
  COMMENT "Making the built-in show on the page"
  VERBATIM)
add_custom_target(web_show ALL DEPENDS ${show_stamp})
add_dependencies(web_show host_make_show)
set(WEB_PAGE_ICON "icon.png")
