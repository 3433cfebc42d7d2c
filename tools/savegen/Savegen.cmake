# savegen_generate(<out-var> RECORDS <file> OUTPUT <header below generated/>)
# Runs tools/savegen over a save-record file at build time, writing the header
# ${PROJECT_BINARY_DIR}/generated/<OUTPUT>; <out-var> receives its path (list it among a target's
# sources so that it is made before they compile).
function(savegen_generate out_var)
  cmake_parse_arguments(ARG "" "RECORDS;OUTPUT" "" ${ARGN})
  set(header ${PROJECT_BINARY_DIR}/generated/${ARG_OUTPUT})
  add_custom_command(
    OUTPUT ${header}
    COMMAND savegen ${header} ${ARG_RECORDS}
    DEPENDS savegen ${ARG_RECORDS}
    COMMENT "Generating the save records"
    VERBATIM)
  set(${out_var} ${header} PARENT_SCOPE)
endfunction()
