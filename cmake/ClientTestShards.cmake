# Run by ctest (tests/CMakeLists.txt, client_test_register with CLIENT_TEST_SHARD_SIZE set): the
# test program's tests are listed once it is built, and ctest runs them a shard at a time, each
# shard one process of GoogleTest's sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), instead of
# one process per test. Every test still runs, under the build's sanitizers and leak check.
# Set by the caller: CLIENT_SHARD_TARGET, CLIENT_SHARD_EXE, CLIENT_SHARD_SIZE, CLIENT_SHARD_COST
# (ctest's COST of each shard), CLIENT_SHARD_DIR
# (working directory), CLIENT_SHARD_ENV (environment of the tests), CLIENT_SHARD_FILE (the list
# of shards, written again when the program is newer).
if(NOT EXISTS "${CLIENT_SHARD_EXE}")
  add_test("${CLIENT_SHARD_TARGET}_NOT_BUILT" "${CLIENT_SHARD_TARGET}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${CLIENT_SHARD_FILE}" OR NOT "${CLIENT_SHARD_FILE}" IS_NEWER_THAN "${CLIENT_SHARD_EXE}")
  execute_process(COMMAND "${CLIENT_SHARD_EXE}" --gtest_list_tests WORKING_DIRECTORY "${CLIENT_SHARD_DIR}"
    OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE failed TIMEOUT 60)
  if(failed)
    message(FATAL_ERROR "${CLIENT_SHARD_EXE} --gtest_list_tests failed (${failed}):\n${listed}\n${errors}")
  endif()
  # A test's line is indented under its suite's.
  string(REGEX MATCHALL "\n  [^\n]+" tests "\n${listed}")
  list(LENGTH tests count)
  math(EXPR shards "(${count} + ${CLIENT_SHARD_SIZE} - 1) / ${CLIENT_SHARD_SIZE}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  set(env "")
  if(CLIENT_SHARD_ENV)
    set(env ";${CLIENT_SHARD_ENV}")
  endif()
  set(text "")
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    set(name "${CLIENT_SHARD_TARGET}.${n}of${shards}")
    string(APPEND text "add_test([==[${name}]==] [==[${CLIENT_SHARD_EXE}]==] --gtest_brief=1 --gtest_also_run_disabled_tests)\n"
      "set_tests_properties([==[${name}]==] PROPERTIES COST ${CLIENT_SHARD_COST} WORKING_DIRECTORY [==[${CLIENT_SHARD_DIR}]==] "
      "ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}${env}]==])\n")
  endforeach()
  file(WRITE "${CLIENT_SHARD_FILE}" "${text}")
endif()
include("${CLIENT_SHARD_FILE}")
