# The settings of test code: the test programs' (tests/CMakeLists.txt) and the libraries of what
# the tests generate (tests/generated/CMakeLists.txt).
#
# Test code needs no optimisation: the release build compiles it at -O0 while the libraries it
# tests keep -O2 (the floating-point flags of ClientOptions.cmake stay on everything). A test
# program's own sources are compiled in batches (client_unity_batches, cmake/ClientTargets.cmake),
# so that the headers and templates its files share are parsed, instantiated and emitted once per
# batch instead of once per file; sources from outside tests/ (generated records, a tool's parser)
# stay units of their own. -DCLIENT_TEST_UNITY=OFF compiles each file alone (the files' own
# includes must suffice either way).
option(CLIENT_TEST_UNITY "Compile each test program's sources in batches (unity build)" ON)
# Test files of one program share their fixtures' headers and templates, so most of a batch's time
# is spent on what every file of it instantiates and emits: two batches of eight of test_player
# took 70 s, the same sixteen files as one batch 41 s (2.1 GB).
set(CLIENT_TEST_UNITY_BATCH 16 CACHE STRING "Test sources per unity batch")
function(client_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O0>)
endfunction()
# client_test_settings(<target>): test code, its sources under the calling folder batched.
function(client_test_settings target)
  client_test_code(${target})
  if(CLIENT_TEST_UNITY)
    client_unity_batches(${target} ${CMAKE_CURRENT_SOURCE_DIR} ${CLIENT_TEST_UNITY_BATCH})
  endif()
endfunction()
