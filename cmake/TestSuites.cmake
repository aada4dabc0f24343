# Run after a test program is linked (cmake -P): lists the program's tests and writes a file for ctest
# that adds one test per test suite, which runs that suite's tests in one process
# (--gtest_filter=<Suite>.*). Starting a process costs a sanitizer build a third of a second or more,
# mostly the dynamic loader's relocations and the leak check at exit, so one process per suite instead
# of one per test shortens the whole run by minutes. ctest -R <Suite> still runs one suite.
#
# SETTINGS names a file, written when the build is configured, that sets PROGRAM (the test program),
# OUTPUT (the file written), LABEL (the program's name, the ctest label of every suite),
# WORKING_DIRECTORY, ENVIRONMENT (a list of NAME=value, also used for the listing) and TIMEOUT (seconds
# per suite).
include("${SETTINGS}")
foreach(variable IN LISTS ENVIRONMENT)
  if(variable MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Suites are the lines that do not start with a blank: "Suite." or "Prefix/Suite.", perhaps followed
# by "  # TypeParam = ...".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "# Generated from ${PROGRAM} --gtest_list_tests: one ctest test per test suite.\n")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([==[${LABEL}.${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${LABEL}.${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " ENVIRONMENT [==[${ENVIRONMENT}]==] TIMEOUT ${TIMEOUT} LABELS [==[${LABEL}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${content}")
