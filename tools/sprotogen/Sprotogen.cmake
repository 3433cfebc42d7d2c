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
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
