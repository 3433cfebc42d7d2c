# sprotogen_generate(<out-var> SET <folder> SCHEMAS <files...>)
# Runs tools/sprotogen over the schema files at build time. The output goes to
# ${PROJECT_BINARY_DIR}/generated/: <path of each schema without .sproto>.{h,cpp}, plus
# <folder>/SprotoTypeFwd.h (every class declared; groups and messages defined) and
# <folder>/SprotoMessages.{h,cpp} (the tag table, in the namespace of <folder> with "/" as "::").
# <out-var> receives the .cpp files.
function(sprotogen_generate out_var)
  cmake_parse_arguments(ARG "" "SET" "SCHEMAS" ${ARGN})
  set(gen_dir ${PROJECT_BINARY_DIR}/generated)
  set(outputs ${gen_dir}/${ARG_SET}/SprotoTypeFwd.h ${gen_dir}/${ARG_SET}/SprotoMessages.h
              ${gen_dir}/${ARG_SET}/SprotoMessages.cpp)
  set(sources ${gen_dir}/${ARG_SET}/SprotoMessages.cpp)
  list(SORT ARG_SCHEMAS)
  foreach(schema IN LISTS ARG_SCHEMAS)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${schema})
    string(REGEX REPLACE "\\.sproto$" "" rel ${rel})
    list(APPEND outputs ${gen_dir}/${rel}.h ${gen_dir}/${rel}.cpp)
    list(APPEND sources ${gen_dir}/${rel}.cpp)
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND sprotogen --root ${PROJECT_SOURCE_DIR} --out ${gen_dir} --set ${ARG_SET} ${ARG_SCHEMAS}
    DEPENDS sprotogen ${ARG_SCHEMAS}
    COMMENT "Generating protocol records (${ARG_SET})"
    VERBATIM)
  # Each schema's unit defines only its own records' members: they may share a unity batch.
  set(schema_units ${sources})
  list(REMOVE_ITEM schema_units ${gen_dir}/${ARG_SET}/SprotoMessages.cpp)
  set_source_files_properties(${schema_units} PROPERTIES CLIENT_UNITY_GENERATED ON)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# sprotogen_dispatch(<out-var> SET <folder> MANIFEST <file> OUT <folder> SCHEMAS <files...>)
# Runs tools/sprotogen over the dispatch manifest and the schemas at build time, into
# ${PROJECT_BINARY_DIR}/generated/<OUT>/: DispatchTable.{h,cpp}, <Manager>Handlers.h per manager
# the manifest names and Probes.h. The managers are read from the manifest here, so that every
# header is a known output before anything that includes it compiles; a changed manifest
# configures again. <out-var> receives the .cpp file.
function(sprotogen_dispatch out_var)
  cmake_parse_arguments(ARG "" "SET;MANIFEST;OUT" "SCHEMAS" ${ARGN})
  set(gen_dir ${PROJECT_BINARY_DIR}/generated)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_MANIFEST})
  file(STRINGS ${ARG_MANIFEST} lines)
  set(managers "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(LENGTH words count)
    if(count GREATER 1)
      list(GET words 1 manager)
      list(APPEND managers ${manager})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES managers)
  set(outputs ${gen_dir}/${ARG_OUT}/DispatchTable.h ${gen_dir}/${ARG_OUT}/DispatchTable.cpp
              ${gen_dir}/${ARG_OUT}/Probes.h)
  foreach(manager IN LISTS managers)
    list(APPEND outputs ${gen_dir}/${ARG_OUT}/${manager}Handlers.h)
  endforeach()
  list(SORT ARG_SCHEMAS)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND sprotogen --root ${PROJECT_SOURCE_DIR} --out ${gen_dir} --set ${ARG_SET}
            --dispatch ${ARG_MANIFEST} --dispatch-out ${ARG_OUT} ${ARG_SCHEMAS}
    DEPENDS sprotogen ${ARG_MANIFEST} ${ARG_SCHEMAS}
    COMMENT "Generating the message dispatch (${ARG_OUT})"
    VERBATIM)
  set(${out_var} ${gen_dir}/${ARG_OUT}/DispatchTable.cpp PARENT_SCOPE)
endfunction()

# sprotogen_answers(<out-var> SET <folder> MANIFEST <file> OUT <folder> SCHEMAS <files...>)
# Runs tools/sprotogen over the schemas and the dispatch manifest at build time, into
# ${PROJECT_BINARY_DIR}/generated/<OUT>/: Answers.{h,cpp}, the test server's typed answers (one
# per message a client sends: every message but the manifest's pushes). <out-var> receives the
# .cpp file.
function(sprotogen_answers out_var)
  cmake_parse_arguments(ARG "" "SET;MANIFEST;OUT" "SCHEMAS" ${ARGN})
  set(gen_dir ${PROJECT_BINARY_DIR}/generated)
  set(outputs ${gen_dir}/${ARG_OUT}/Answers.h ${gen_dir}/${ARG_OUT}/Answers.cpp)
  list(SORT ARG_SCHEMAS)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND sprotogen --root ${PROJECT_SOURCE_DIR} --out ${gen_dir} --set ${ARG_SET}
            --dispatch ${ARG_MANIFEST} --answers-out ${ARG_OUT} ${ARG_SCHEMAS}
    DEPENDS sprotogen ${ARG_MANIFEST} ${ARG_SCHEMAS}
    COMMENT "Generating the test server's answers (${ARG_OUT})"
    VERBATIM)
  set(${out_var} ${gen_dir}/${ARG_OUT}/Answers.cpp PARENT_SCOPE)
endfunction()
