# Every outside library comes from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(tsl-ordered-map REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
# Debian's libzip CMake package refers to command-line tools of another package; pkg-config does not.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)

find_path(LZF_INCLUDE_DIR lzf.h PATH_SUFFIXES liblzf REQUIRED)
find_library(LZF_LIBRARY lzf REQUIRED)
add_library(client_lzf INTERFACE)
target_include_directories(client_lzf INTERFACE ${LZF_INCLUDE_DIR})
target_link_libraries(client_lzf INTERFACE ${LZF_LIBRARY})
add_library(LZF::lzf ALIAS client_lzf)

# Standalone Asio is header-only.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(client_asio INTERFACE)
target_include_directories(client_asio INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(client_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(client_asio INTERFACE Threads::Threads)
add_library(Asio::asio ALIAS client_asio)

if(PROJECT_IS_TOP_LEVEL)
  find_package(GTest REQUIRED)
  if(CLIENT_BENCHMARKS)
    find_package(benchmark REQUIRED)
  endif()
endif()
