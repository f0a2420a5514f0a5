# The Material icon font of the program (Debian: fonts-material-design-icons-iconfont),
# built into the platform library's resources, and its table of icon names to code
# points, generated from the package's own list.
set(QUELVO_ICON_FONT_DIR /usr/share/fonts/truetype/material-design-icons-iconfont)
set(QUELVO_ICON_NAMES_DIR /usr/share/fonts-material-design-icons-iconfont/scss)
find_file(QUELVO_ICON_FONT MaterialIcons-Regular.ttf PATHS ${QUELVO_ICON_FONT_DIR} NO_DEFAULT_PATH)
find_file(QUELVO_ICON_NAMES _variables.scss PATHS ${QUELVO_ICON_NAMES_DIR} NO_DEFAULT_PATH)
if(NOT QUELVO_ICON_FONT OR NOT QUELVO_ICON_NAMES)
  message(FATAL_ERROR "The Material icon font is missing: run scripts/install-deps.sh "
    "(Debian package fonts-material-design-icons-iconfont)")
endif()

file(STRINGS ${QUELVO_ICON_NAMES} _icon_lines REGEX "^[ \t]*\"[a-z0-9_]+\": [0-9a-f]+,?[ \t]*$")
list(JOIN _icon_lines "\n" _icon_text)
string(REGEX REPLACE "[ \t]*\"([a-z0-9_]+)\": ([0-9a-f]+),?[ \t]*" "    {\"\\1\", 0x\\2}," _icon_text "${_icon_text}")
file(WRITE ${CMAKE_BINARY_DIR}/generated/iconCodepoints.inc.tmp
  "// Generated from ${QUELVO_ICON_NAMES}: icon name, code point.\n${_icon_text}\n")
configure_file(${CMAKE_BINARY_DIR}/generated/iconCodepoints.inc.tmp
  ${CMAKE_BINARY_DIR}/generated/iconCodepoints.inc COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUELVO_ICON_NAMES})
