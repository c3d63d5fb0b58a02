# Writes the list of a show folder's files, with their sizes, as JSON for the
# page, which fetches them before the program starts:
#   {"files": [{"path": "images/bout.tga", "size": 1893}, ...]}
# Run with cmake -DSHOW_DIR=<folder> -DMANIFEST=<file> -P show_manifest.cmake.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SHOW_DIR} ${SHOW_DIR}/*)
list(SORT files)
set(entries "")
foreach(file IN LISTS files)
  # Hidden files (stamps, an editor's leftovers) are not part of the show.
  if(file MATCHES "(^|/)\\.")
    continue()
  endif()
  # A name the page would have to escape is left out: show files are plain.
  if(NOT file MATCHES "^[A-Za-z0-9._/ -]+$")
    message(WARNING "${SHOW_DIR}/${file}: not put on the page (its name has characters other than letters, digits, . _ - /)")
    continue()
  endif()
  file(SIZE ${SHOW_DIR}/${file} size)
  if(entries)
    string(APPEND entries ",\n")
  endif()
  string(APPEND entries "  {\"path\": \"${file}\", \"size\": ${size}}")
endforeach()
file(WRITE ${MANIFEST} "{\"files\": [\n${entries}\n]}\n")
