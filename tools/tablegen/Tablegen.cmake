# tablegen_generate(<out-var> PART reader|writer SCHEMAS <files...>
#                   [NAMESPACE <ns>] [READER_DIR <dir>] [WRITER_DIR <dir>])
# Runs tools/tablegen over the schema files at build time. The reader part (records, fillers,
# indexes, field walks) goes to ${PROJECT_BINARY_DIR}/generated/<READER_DIR> (default
# config/gen), the writer part (writers, JSON, listing, reference columns) to .../<WRITER_DIR>
# (default tools/tablewriter/gen); the writer part includes the reader part of the same settings.
# Code is in namespace <ns> (default table; another set of schemas takes a namespace inside table::).
# Besides the shared units, each schema file gets a unit of its own so that they compile in
# parallel; a unity build puts these in batches (CLIENT_UNITY_GENERATED, cmake/ClientTargets.cmake).
# <out-var> receives every generated file.
function(tablegen_generate out_var)
  cmake_parse_arguments(ARG "" "PART;NAMESPACE;READER_DIR;WRITER_DIR" "SCHEMAS" ${ARGN})
  if(NOT ARG_NAMESPACE)
    set(ARG_NAMESPACE table)
  endif()
  if(NOT ARG_READER_DIR)
    set(ARG_READER_DIR config/gen)
  endif()
  if(NOT ARG_WRITER_DIR)
    set(ARG_WRITER_DIR tools/tablewriter/gen)
  endif()
  set(gen_dir ${PROJECT_BINARY_DIR}/generated)
  list(SORT ARG_SCHEMAS)
  if(ARG_PART STREQUAL "reader")
    set(dir ${gen_dir}/${ARG_READER_DIR})
    set(outputs ${dir}/TableEnums.h ${dir}/TableEnums.cpp ${dir}/TableRecords.h ${dir}/ConfigTables.h
      ${dir}/ConfigTablesParts.h ${dir}/ConfigTables.cpp ${dir}/TableFields.h)
    set(unit_prefix ConfigTables_)
  elseif(ARG_PART STREQUAL "writer")
    set(dir ${gen_dir}/${ARG_WRITER_DIR})
    set(outputs ${dir}/TableWrite.h ${dir}/TableWriteParts.h ${dir}/TableWrite.cpp ${dir}/TableRefs.h)
    set(unit_prefix TableWrite_)
  else()
    message(FATAL_ERROR "tablegen_generate: PART must be reader or writer, not '${ARG_PART}'")
  endif()
  set(schema_units "")
  foreach(schema IN LISTS ARG_SCHEMAS)
    get_filename_component(schema_stem ${schema} NAME_WLE)
    list(APPEND schema_units ${dir}/${unit_prefix}${schema_stem}.cpp)
  endforeach()
  list(APPEND outputs ${schema_units})
  # Each schema's unit defines its own records' members and its records' overloads of the shared
  # declarations: they may share a unity batch.
  set_source_files_properties(${schema_units} PROPERTIES CLIENT_UNITY_GENERATED ON)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND tablegen --namespace ${ARG_NAMESPACE} --reader-dir ${ARG_READER_DIR} --writer-dir ${ARG_WRITER_DIR}
      ${ARG_PART} ${dir} ${ARG_SCHEMAS}
    DEPENDS tablegen ${ARG_SCHEMAS}
    COMMENT "Generating the table ${ARG_PART}s (${ARG_NAMESPACE})"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()
