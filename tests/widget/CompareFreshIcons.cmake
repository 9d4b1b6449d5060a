# Renders the icon at each committed size into FRESH and fails unless every render equals the
# committed file (COMMITTED/icon-SIZE.png) byte for byte. A model changed since the icons were
# rendered shows here: render them again with
#   quillmont_render_icon SIZE packaging/icons/icon-SIZE.png
file(REMOVE_RECURSE "${FRESH}")
file(MAKE_DIRECTORY "${FRESH}")
file(GLOB committed RELATIVE "${COMMITTED}" "${COMMITTED}/icon-*.png")
list(SORT committed)
if(NOT committed)
  message(FATAL_ERROR "no committed icons in ${COMMITTED}")
endif()
set(differing "")
foreach(name IN LISTS committed)
  string(REGEX REPLACE "^icon-([0-9]+)\\.png$" "\\1" size "${name}")
  execute_process(COMMAND "${RENDERER}" ${size} "${FRESH}/${name}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the icon renderer failed at ${size} px: ${status}")
  endif()
  file(SHA256 "${FRESH}/${name}" freshHash)
  file(SHA256 "${COMMITTED}/${name}" committedHash)
  if(NOT freshHash STREQUAL committedHash)
    list(APPEND differing "${name}")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "committed icons differ from a fresh render of the model: ${differing}; "
    "render each again with quillmont_render_icon SIZE packaging/icons/icon-SIZE.png")
endif()
