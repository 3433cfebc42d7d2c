option(CLIENT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CLIENT_TSAN "Build with ThreadSanitizer (the connection's stage of the test script)" OFF)
option(CLIENT_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(CLIENT_WERROR "Treat warnings as errors" OFF)
option(CLIENT_BENCHMARKS "Build the benchmarks in bench/" ON)
# Precompiled headers (cmake/ClientPch.cmake): the headers most units include, parsed once. Like
# the batches below, scripts/test.sh turns them on for its builds; a developer's build compiles each
# file with its own includes alone, so that one missing an include fails there, and g++ 12 finds
# -Warray-bounds false positives in libstdc++'s string concatenation in some single files that
# include a precompiled header.
option(CLIENT_PCH "Precompile the headers most units include" OFF)
# scripts/test.sh compiles the libraries in batches too (a unity build, cmake/ClientTargets.cmake),
# in its release and sanitizer builds; by default each file is compiled alone (a developer's build,
# the benchmarks). The battle gives the same results either way, which the test command's gate shows.
option(CLIENT_UNITY_LIBRARIES "Compile each library's sources in batches (unity build)" OFF)
# The sanitizer build of scripts/test.sh links the project's libraries as shared libraries: linked
# statically, every test program carried its own instrumented copy of the managers, the panels and
# the client (about 400 MB each, 18 GB for the build), more than a CI machine's disk holds. The
# release build, which the gate and the benchmarks measure, stays static.
option(CLIENT_SHARED_LIBRARIES "Link the project's libraries as shared libraries" OFF)
if(CLIENT_SHARED_LIBRARIES)
  set(CLIENT_LIBRARY_TYPE SHARED)
else()
  set(CLIENT_LIBRARY_TYPE STATIC)
endif()
# A build that runs only some test programs may read the sample data set that another build folder
# wrote (the ThreadSanitizer stage of scripts/test.sh reads the release build's) instead of building
# and instrumenting the data tools itself.
set(CLIENT_SAMPLE_DATA "" CACHE PATH "A sample data set built elsewhere (empty: this build writes its own)")
# Likewise the local test server's program, which the server's tests run as a child process: it
# links the whole client (its robots play), which such a build would otherwise compile for it.
set(CLIENT_TESTSERVER "" CACHE FILEPATH "The test server program built elsewhere (empty: this build links its own)")

# Same floating-point bits in every build: no contraction into fused multiply-add, no fast-math,
# no -march=native. The battle relies on this.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
# GCC 12 reports -Wrestrict and -Wstringop-overflow false positives inside libstdc++'s string code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-restrict -Wno-stringop-overflow)
  # What clang (the sanitizer and fuzz build) refuses, g++ refuses too: a forward declaration whose
  # class key differs from the definition's, an unused constant of a source file.
  add_compile_options(-Wmismatched-tags -Wunused-const-variable=1)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
if(CLIENT_WERROR)
  add_compile_options(-Werror)
endif()

# Link-time optimisation of the battle in a release build with GCC: the battle's libraries, and
# base's and config's that it calls every frame (client_lto_libraries), carry the compiler's
# intermediate form beside their code (-ffat-lto-objects), so that the test programs link them as
# ever and the programs that play battles for their speed (the clients, battlerun, the benchmarks:
# client_lto_programs) optimise them as one program at their link, at -O3 (the battle's integer
# arithmetic and its floating-point flags give the same bits at every level). scripts/test.sh
# builds without it: each such link optimises the battle again, which tests do not need.
option(CLIENT_LTO "Link the clients, battlerun and the benchmarks with the battle optimised at link time (release, GCC)" ON)
function(client_lto_enabled out)
  if(CLIENT_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()
function(client_lto_libraries)
  client_lto_enabled(lto)
  if(lto)
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
    endforeach()
  endif()
endfunction()
function(client_lto_programs)
  client_lto_enabled(lto)
  if(lto)
    foreach(target IN LISTS ARGN)
      # At -O3 the link played campaign-2011 3% faster again than at the build's -O2.
      target_link_options(${target} PRIVATE -flto=auto -O3)
    endforeach()
  endif()
endfunction()

# Profile-guided optimisation of the battle, over the link-time optimisation (g++, release):
# CLIENT_PGO=generate builds programs that write a profile of what they run to CLIENT_PGO_DIR;
# CLIENT_PGO=use builds them again in the same folder (a profile names its object by path) laid out
# for that profile: the frame's hot paths straight, its rare branches aside. scripts/pgo.sh makes
# such a build from the sample battles. A profile changes how the code is laid out, not what it
# computes (no floating-point flag changes); the script's gate proves the battles' results.
set(CLIENT_PGO "" CACHE STRING "Profile-guided optimisation: generate, use, or empty for none")
set_property(CACHE CLIENT_PGO PROPERTY STRINGS "" generate use)
set(CLIENT_PGO_DIR "${PROJECT_BINARY_DIR}/pgo-profile" CACHE PATH "The profile CLIENT_PGO writes or reads")
if(CLIENT_PGO)
  client_lto_enabled(pgo_lto)
  if(NOT pgo_lto)
    message(FATAL_ERROR "CLIENT_PGO needs the link-time optimisation: CLIENT_LTO in a release build with g++")
  elseif(CLIENT_PGO STREQUAL "generate")
    add_compile_options(-fprofile-generate=${CLIENT_PGO_DIR} -fprofile-update=prefer-atomic)
    add_link_options(-fprofile-generate=${CLIENT_PGO_DIR})
  elseif(CLIENT_PGO STREQUAL "use")
    # Code the profile never ran (the data tools, the panels) is optimised as without one.
    add_compile_options(-fprofile-use=${CLIENT_PGO_DIR} -fprofile-partial-training -Wno-missing-profile)
    add_link_options(-fprofile-use=${CLIENT_PGO_DIR} -fprofile-partial-training)
  else()
    message(FATAL_ERROR "CLIENT_PGO is generate, use or empty, not '${CLIENT_PGO}'")
  endif()
endif()

# scripts/test.sh's sanitizer build links with lld where it is installed: there the system linker
# took four times lld's processor time for each of the instrumented libraries and test programs.
option(CLIENT_LLD "Link with lld (ld.lld)" OFF)
if(CLIENT_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(CLIENT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CLIENT_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Fuzz builds: the libraries that fuzz targets are named after get libFuzzer's coverage
# instrumentation (tests/fuzz/CMakeLists.txt adds it; the others, which no target explores, are
# spared its compile time), the fuzz targets link libFuzzer. Tests of the same build stay
# uninstrumented: clang 14 cannot emit coverage tables for some coroutine code, and tests gain
# nothing from them.
set(CLIENT_FUZZ_FLAGS "")
if(CLIENT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CLIENT_FUZZ needs clang (CXX=clang++)")
  endif()
  set(CLIENT_FUZZ_FLAGS -fsanitize=fuzzer-no-link)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache caches the units that use a precompiled header (cmake/ClientPch.cmake) only when told
  # that their macros, time macros and header times may differ from the header's; the launcher
  # says so for this build alone, so a machine's own ccache settings stay as they are.
  set(launcher ${CCACHE_PROGRAM})
  if(CLIENT_PCH)
    set(launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
