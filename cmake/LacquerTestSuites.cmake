# Run after a test executable is linked (cmake -P): lists its test suites and writes the ctest file
# that runs one process per suite. The fixtures give every test a fresh sandbox, clock and
# singletons, so a process per suite isolates tests as well as a process per test did, for a
# fraction of the start-ups. Each process writes gtest's XML report, from which
# tools/test-summary counts the tests that passed and failed.
#
# Input: TEST_TARGET, TEST_EXECUTABLE, RESULTS_DIR, OUT (the ctest file to write), TIMEOUT (seconds
# a suite may take), PROCESSORS (ctest's -j slots a suite takes); LAUNCHER, a program that runs the
# suites whose names match LAUNCHER_SUITES (a display for a window's tests); RUNNER, a program that
# runs every suite (maybe none).

set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)

set(script "")
if(NOT status EQUAL 0)
  # A test that fails in ctest, so that a program that cannot even list its tests is not missed.
  string(APPEND script
    "add_test([==[${TEST_TARGET}.LISTING]==] \"${TEST_EXECUTABLE}\" --gtest_list_tests)\n")
  file(WRITE "${OUT}" "${script}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(expected "")
foreach(line IN LISTS lines)
  # Suite lines start at the margin and end with a dot (then maybe "  # TypeParam = ...").
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_TARGET}.${suite}")
    string(REPLACE "/" "_" report "${name}")
    set(report "${RESULTS_DIR}/${report}.xml")
    set(launch "")
    if(RUNNER)
      set(launch "\"${RUNNER}\" ")
    endif()
    if(LAUNCHER AND LAUNCHER_SUITES AND suite MATCHES "${LAUNCHER_SUITES}")
      string(APPEND launch "\"${LAUNCHER}\" ")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] ${launch}\"${TEST_EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==] "
      "[==[--gtest_output=xml:${report}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT \"\${LACQUER_TEST_ENV}\" "
      "TIMEOUT ${TIMEOUT} PROCESSORS ${PROCESSORS} LABELS ${TEST_TARGET})\n")
    string(APPEND expected "${report}\n")
  endif()
endforeach()
if(expected STREQUAL "")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()
file(WRITE "${OUT}" "${script}")
# The reports this program's suites write: tools/test-summary names a suite that left none.
file(WRITE "${OUT}.reports" "${expected}")
