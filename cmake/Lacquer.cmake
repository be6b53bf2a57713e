# Helpers for our own targets: warnings as errors and sanitizers apply to these only.

set(LACQUER_SANITIZER_FLAGS "")
if(LACQUER_TSAN)
  set(LACQUER_SANITIZER_FLAGS -fsanitize=thread)
elseif(LACQUER_SANITIZE)
  set(LACQUER_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()

function(lacquer_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(LACQUER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false -Wrestrict positives inside std::string at -O2/-O3 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # Programs load only the libraries they use: quicker starts for every test process.
  target_link_options(${target} PRIVATE -Wl,--as-needed)
  if(LACQUER_SANITIZER_FLAGS)
    target_compile_options(${target} PRIVATE ${LACQUER_SANITIZER_FLAGS})
    target_link_options(${target} PUBLIC ${LACQUER_SANITIZER_FLAGS})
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
  if(A_PCH)
    target_precompile_headers(${name} PRIVATE ${A_PCH})
  endif()
  lacquer_target_defaults(${name})
endfunction()

# lacquer_add_test(name DIR dir LIBS libs...): one executable for a folder of tests.
function(lacquer_add_test name)
  cmake_parse_arguments(A "" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${A_LIBS} lacquer_test_support)
  target_precompile_headers(${name} REUSE_FROM lacquer_test_pch)
  lacquer_target_defaults(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1;TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/tsan.supp:second_deadlock_stack=1;LACQUER_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 300)
endfunction()
