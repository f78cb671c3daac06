# Shared build settings and the helpers every module's CMakeLists uses.

set(TROVINE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(TROVINE_WERROR)
  list(APPEND TROVINE_WARNINGS -Werror)
endif()

if(TROVINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TROVINE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TROVINE_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# trovine_library(NAME SOURCES ... DEPS ...): a static library of one layer.
# Its folder's parent is the include root, so code includes "Utils/FileUtil.h".
function(trovine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TROVINE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# trovine_test(NAME SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# Its log lines go to the build tree, never to the user's state folder; tests that read
# the log point XDG_STATE_HOME at a folder of their own.
function(trovine_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TROVINE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} trovine_testsupport GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       ENVIRONMENT_MODIFICATION "XDG_STATE_HOME=set:${CMAKE_BINARY_DIR}/test-state")
endfunction()

# trovine_fuzzer(NAME SOURCES ... DEPS ... SEEDS dir): a libFuzzer target, and a short
# CTest run over its seeds. New inputs go to a scratch corpus in the build tree so that
# the checked-in seeds stay as they are.
function(trovine_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TROVINE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}-prepare COMMAND ${CMAKE_COMMAND} -E make_directory ${scratch})
  set_tests_properties(${name}-prepare PROPERTIES FIXTURES_SETUP ${name}-corpus)
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=15 -timeout=10 -rss_limit_mb=2048
                   ${scratch} ${ARG_SEEDS})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}-corpus)
endfunction()

# trovine_benchmark(NAME SOURCES ... DEPS ...): a Google Benchmark program (built, not run by CTest).
function(trovine_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TROVINE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# trovine_ship_ding(TARGET): copies the generated Ding.wav beside the program TARGET
# after each build of it, where the sound event looks for it.
function(trovine_ship_ding target)
  add_dependencies(${target} trovine_ding)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TROVINE_DING_WAV}
                             $<TARGET_FILE_DIR:${target}>/Ding.wav)
endfunction()
