# Project-wide helpers for targets: warnings, sanitizers, modules laid into the installation folder.

function(spring_target_defaults target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wno-sign-conversion -Wnon-virtual-dtor -Woverloaded-virtual)
  endif()
  if(SPRING_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The place under the installation prefix of a folder of the build tree: the host folder and the spring
# library's installation folder keep their names and their neighbourhood (the host finds the library as
# ../spring/spr_dial.so beside its own folder in both). Empty for folders that are not installed (tests').
function(spring_install_destination folder result)
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
  if(relative MATCHES "^(spring|host)(/|$)")
    set(${result} ${SPRING_INSTALL_ROOT}/${relative} PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

# A shared module the way the host loads it: no "lib" prefix, laid into the given folder and installed
# into the same folder under the prefix. Installed modules find their neighbours through $ORIGIN only, so
# a copy of the installation works wherever it is unpacked.
function(spring_module target folder)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${folder}
    BUILD_RPATH "$ORIGIN;${SPRING_HOST_FOLDER}"
    INSTALL_RPATH "$ORIGIN;$ORIGIN/../host;$ORIGIN/../../host")
  spring_target_defaults(${target})
  spring_install_destination(${folder} destination)
  if(destination)
    install(TARGETS ${target} LIBRARY DESTINATION ${destination} COMPONENT spring)
  endif()
endfunction()

# Lays a file built in the installation folder (the relative name given) into the installed one as well.
function(spring_install_built relative)
  get_filename_component(directory ${relative} DIRECTORY)
  install(FILES ${SPRING_LIBRARY_FOLDER}/${relative} DESTINATION ${SPRING_INSTALL_ROOT}/spring/${directory}
    COMPONENT spring)
endfunction()

# Copies a source file into the installation folder under the given relative name, and installs it there.
function(spring_install_file source relative)
  configure_file(${source} ${SPRING_LIBRARY_FOLDER}/${relative} COPYONLY)
  spring_install_built(${relative})
endfunction()

# A GoogleTest executable registered with CTest; tests find their data through SPRING_* definitions.
function(spring_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Settings of the tests' own, not the user's: a language chosen in the user's host must not change what the
  # tests see, nor may the tests change the user's choice.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/test_settings.cpp)
  target_compile_definitions(${target} PRIVATE SPRING_TEST_CONFIG_HOME="${CMAKE_BINARY_DIR}/test-config")
  # Helpers every suite shares (the Russian desktop locale).
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    SPRING_LIBRARY_FOLDER="${SPRING_LIBRARY_FOLDER}/"
    SPRING_HOST_FOLDER="${SPRING_HOST_FOLDER}/"
    SPRING_SOURCE_DIR="${CMAKE_SOURCE_DIR}/"
    SPRING_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/")
  spring_target_defaults(${target})
  include(GoogleTest)
  # Tests share the installation folder (the engine writes spr_crs.tmp there), so they do not overlap.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RESOURCE_LOCK spring_library_folder
    FIXTURES_REQUIRED spring_library_folder_clean)
endfunction()

function(spring_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${target} PRIVATE
    SPRING_LIBRARY_FOLDER="${SPRING_LIBRARY_FOLDER}/"
    SPRING_SOURCE_DIR="${CMAKE_SOURCE_DIR}/")
  spring_target_defaults(${target})
endfunction()
