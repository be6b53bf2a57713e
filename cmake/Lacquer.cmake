# Helpers for our own targets: warnings as errors and sanitizers apply to these only.

set(LACQUER_SANITIZER_FLAGS "")
if(LACQUER_FUZZ)
  # Coverage for libFuzzer everywhere; the fuzz programs add -fsanitize=fuzzer (libFuzzer's main).
  set(LACQUER_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                              -fno-omit-frame-pointer)
elseif(LACQUER_TSAN)
  set(LACQUER_SANITIZER_FLAGS -fsanitize=thread)
elseif(LACQUER_SANITIZE)
  set(LACQUER_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()

# Build cost. Every build parses the standard headers and json once per target (a precompiled
# header): a Release build compiles in a little over two thirds of the time it takes without.
# tools/check-alone turns them off to compile test sources on their own.
option(LACQUER_PCH "Precompiled headers for our libraries, programs and tests" ON)
if(NOT LACQUER_PCH)
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()

# The standard and outside headers that most of our files reach, parsed once per target; with
# them, nlohmann::json's templates compiled once (cmake/pch/JsonInstances.h).
set(LACQUER_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <deque> <functional> <map>
  <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility>
  <variant> <vector> ${CMAKE_CURRENT_LIST_DIR}/pch/JsonInstances.h)

# A linker that is much quicker than ld.bfd on our large sanitizer-instrumented programs.
find_program(LACQUER_MOLD mold)
find_program(LACQUER_LLD ld.lld)
if(LACQUER_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(LACQUER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Disk. Every test program links the whole application with the sanitizers: about 400 MB each, 23 GB
# for the test build. Compressed debug sections (the sanitizers' symbolizer reads them) and, for the
# AddressSanitizer build, a program at a fixed address (no table of relocations to apply at start)
# make them a third smaller.
if(LACQUER_SANITIZER_FLAGS AND (LACQUER_MOLD OR LACQUER_LLD))
  add_link_options(-Wl,--compress-debug-sections=zlib)
  if(LACQUER_SANITIZE AND NOT LACQUER_FUZZ)
    add_link_options(-no-pie)
  endif()
endif()

# Sanitizer reports and debuggers' backtraces need functions, files and lines; the full debug
# information of the variables costs a sixth of the compile time for nothing the tests use.
if(LACQUER_SANITIZER_FLAGS)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
endif()

function(lacquer_target_defaults target)
  # -pthread everywhere: some outside packages' flags bring it, and a precompiled header shared
  # between targets needs the same on every one.
  target_compile_options(${target} PRIVATE -pthread -Wall -Wextra -Wno-missing-field-initializers)
  if(LACQUER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false -Wrestrict positives inside std::string at -O2/-O3 (GCC bug 105329), and
  # with -O3 false bounds on the memcpy that std::string's operator+ and insert inline
  # (-Wstringop-overflow, -Wstringop-overread, -Warray-bounds: GCC bugs 105651 and 106199), each
  # reported at a line of ours that only joins strings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
    endif()
  endif()
  # Clang's -Wall has warnings that GCC 12's has not: make_shared destroying a class with virtual
  # functions but no virtual destructor (right: it destroys the exact type it made), an overload
  # hiding a base class's virtual function, and a class marking some overrides but not all.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-delete-non-abstract-non-virtual-dtor -Wno-overloaded-virtual
                           -Wno-inconsistent-missing-override)
  endif()
  # Programs load only the libraries they use: quicker starts for every test process.
  target_link_options(${target} PRIVATE -Wl,--as-needed)
  if(LACQUER_SANITIZER_FLAGS)
    target_compile_options(${target} PRIVATE ${LACQUER_SANITIZER_FLAGS})
    target_link_options(${target} PUBLIC ${LACQUER_SANITIZER_FLAGS})
  endif()
endfunction()

# One precompiled header that our libraries and programs share (REUSE_FROM: built once), and the
# one copy of the json templates that it declares.
if(LACQUER_PCH)
  add_library(lacquer_json_instances STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/JsonInstances.cpp)
  target_link_libraries(lacquer_json_instances PUBLIC nlohmann_json::nlohmann_json)
  lacquer_target_defaults(lacquer_json_instances)
  file(WRITE ${CMAKE_BINARY_DIR}/lacquer_pch.cpp "")
  add_library(lacquer_pch STATIC ${CMAKE_BINARY_DIR}/lacquer_pch.cpp)
  target_link_libraries(lacquer_pch PRIVATE Threads::Threads nlohmann_json::nlohmann_json)
  lacquer_target_defaults(lacquer_pch)
  target_precompile_headers(lacquer_pch PRIVATE ${LACQUER_PCH_HEADERS})
endif()

# lacquer_use_pch(target): our shared precompiled header, when they are on.
function(lacquer_use_pch target)
  if(LACQUER_PCH)
    target_precompile_headers(${target} REUSE_FROM lacquer_pch)
    target_link_libraries(${target} PUBLIC lacquer_json_instances)
  endif()
endfunction()

# lacquer_add_library(name ROOT dir [DIRS sub...] [PUBLIC libs...] [PRIVATE libs...])
# Collects every .cpp/.c below the given folders (new files are picked up at the next build).
function(lacquer_add_library name)
  cmake_parse_arguments(A "" "ROOT" "DIRS;PUBLIC;PRIVATE;PCH" ${ARGN})
  set(sources "")
  if(NOT A_DIRS)
    set(A_DIRS ".")
  endif()
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${A_ROOT}/${d}/*.cpp ${A_ROOT}/${d}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// nothing here yet\n")
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${A_ROOT})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  lacquer_target_defaults(${name})
  if(A_PCH)
    lacquer_precompile_headers(${name} ${A_PCH})
  else()
    lacquer_use_pch(${name})
  endif()
endfunction()

# lacquer_precompile_headers(target headers...): a precompiled header of the target's own, when they
# are on. The json declarations in it need the one copy of the templates.
function(lacquer_precompile_headers target)
  if(LACQUER_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    target_link_libraries(${target} PUBLIC lacquer_json_instances)
  endif()
endfunction()

# The sanitized build's suites run through tools/run-suite, which runs a suite once more when
# LeakSanitizer's tracer crashed at its exit.
set(lacquer_suite_runner "")
if(LACQUER_SANITIZE)
  set(lacquer_suite_runner ${PROJECT_SOURCE_DIR}/tools/run-suite)
endif()

# lacquer_add_test(name DIR dir LIBS libs... [LAUNCHER program SUITES regex] [PROCESSORS n]): one
# executable for a folder of tests, run by ctest as one process per test suite
# (cmake/LacquerTestSuites.cmake lists the suites once it is linked); the suites whose names match
# SUITES run through LAUNCHER. A suite that keeps more than one core busy (a service with its own
# threads) takes PROCESSORS of ctest's -j slots, so that a parallel run does not starve it.
function(lacquer_add_test name)
  cmake_parse_arguments(A "" "DIR;LAUNCHER;SUITES;PROCESSORS" "LIBS" ${ARGN})
  if(NOT A_PROCESSORS)
    set(A_PROCESSORS 1)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  add_executable(${name} ${sources})
  # A folder's shared test headers are found from its subfolders too.
  target_include_directories(${name} PRIVATE ${A_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} lacquer_test_support)
  target_precompile_headers(${name} REUSE_FROM lacquer_test_pch)
  lacquer_target_defaults(${name})
  set(results ${CMAKE_BINARY_DIR}/test-results)
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_TARGET=${name} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D RESULTS_DIR=${results} -D OUT=${suites} -D LAUNCHER=${A_LAUNCHER} -D LAUNCHER_SUITES=${A_SUITES}
            -D RUNNER=${lacquer_suite_runner}
            -D TIMEOUT=${LACQUER_TEST_TIMEOUT} -D PROCESSORS=${A_PROCESSORS}
            -P ${PROJECT_SOURCE_DIR}/cmake/LacquerTestSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "set(LACQUER_TEST_ENV [==[${LACQUER_TEST_ENV}]==])\n"
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test([==[${name}.NOT_BUILT]==] [==[${name}.NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# The sanitizers' reports name functions, files and lines through llvm-symbolizer, which Clang 16's
# runtimes do not find on their own here (they print bare addresses): they are given the PATH's.
find_program(LACQUER_SYMBOLIZER NAMES llvm-symbolizer)
set(lacquer_symbolizer "")
if(LACQUER_SYMBOLIZER)
  set(lacquer_symbolizer ":external_symbolizer_path=${LACQUER_SYMBOLIZER}")
endif()

# Seconds a test suite may take before ctest calls it hung: ThreadSanitizer runs our code up to ten
# times slower, and a machine loaded four or five times over its cores stretches every suite as much.
if(LACQUER_TSAN)
  set(LACQUER_TEST_TIMEOUT 2400)
else()
  set(LACQUER_TEST_TIMEOUT 900)
endif()

# What every test process runs with.
set(LACQUER_TEST_ENV
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0${lacquer_symbolizer}"
  "UBSAN_OPTIONS=print_stacktrace=1${lacquer_symbolizer}"
  "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/tsan.supp:second_deadlock_stack=1${lacquer_symbolizer}"
  "LACQUER_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
