# One library per top folder, and the folders each may include.
#
#   dartline_layer(<folder> [USES <folder>...])
#
# makes the library <folder> from <folder>/**/*.cpp (a header-only or still empty folder gives an
# interface library, so a new folder builds before it has sources) and links it to the folders it
# USES. A library's include path holds only a staging folder with one link, <folder> -> the source
# folder; a user of the library gets that folder through the link, so a file sees exactly its own
# folder and the folders its library reaches through USES. An include of any other folder is not
# found and the build stops there. The arrows are also written to layer_rules.txt in the build
# folder, which the include-rule test reads.

set(DARTLINE_LAYER_RULES ${CMAKE_BINARY_DIR}/layer_rules.txt)
file(WRITE ${DARTLINE_LAYER_RULES} "")

function(dartline_layer folder)
  cmake_parse_arguments(LAYER "" "" "USES" ${ARGN})
  set(staging ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${staging})
  if(NOT EXISTS ${staging}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${staging}/${folder} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${folder} STATIC ${sources})
    target_include_directories(${folder} PUBLIC ${staging})
    target_link_libraries(${folder} PUBLIC ${LAYER_USES})
  else()
    add_library(${folder} INTERFACE)
    target_include_directories(${folder} INTERFACE ${staging})
    target_link_libraries(${folder} INTERFACE ${LAYER_USES})
  endif()
  string(JOIN " " uses ${LAYER_USES})
  file(APPEND ${DARTLINE_LAYER_RULES} "${folder}: ${uses}\n")
endfunction()
