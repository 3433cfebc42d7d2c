# client_library(NAME <name> [LINKS <targets>...])
# One static library per source folder, made of every .cpp in it (and in its subfolders that do
# not have a CMakeLists.txt of their own). Headers are included by their path from the source root,
# e.g. #include "base/Format.h".
set_property(GLOBAL PROPERTY CLIENT_LIBRARIES "")

function(client_library)
  cmake_parse_arguments(ARG "" "NAME" "LINKS;SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Leave out the sources of nested folders that are libraries of their own.
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n IN LISTS nested)
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${ndir}/")
  endforeach()
  if(NOT srcs AND NOT ARG_SOURCES)
    # A folder that has only headers so far.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  target_compile_options(${ARG_NAME} PRIVATE ${CLIENT_FUZZ_FLAGS})
  set_property(GLOBAL APPEND PROPERTY CLIENT_LIBRARIES ${ARG_NAME})
endfunction()

# The library of a source folder: "battle/sim" -> "battle_sim".
function(client_library_name dir out)
  string(REPLACE "/" "_" name ${dir})
  set(${out} ${name} PARENT_SCOPE)
endfunction()
