# Included by CTest (through the directory's TEST_INCLUDE_FILES) when it reads the tests of a Qt
# Test executable whose data rows are tests of their own: registers one test per row
# ("name/function/row"), so that `ctest -j` runs the rows side by side. The rows come from the
# executable itself (-datatags) and are kept in ROWS_FILE until the executable changes. While the
# executable is not built, one test stands for it and fails saying so, as the discovered
# GoogleTest executables do: `ctest -N` and `ctest -R` work in a partly built folder.
# Inputs (set by the configured include file): TEST_CMAKE (CTest has no CMAKE_COMMAND),
# TEST_EXECUTABLE, TEST_NAME, TEST_ENVIRONMENT (a list), ROWS_FILE.
if(NOT EXISTS "${TEST_EXECUTABLE}")
  add_test("${TEST_NAME}_NOT_BUILT" "${TEST_NAME}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${ROWS_FILE}" OR "${TEST_EXECUTABLE}" IS_NEWER_THAN "${ROWS_FILE}")
  execute_process(
    COMMAND "${TEST_CMAKE}" -E env ${TEST_ENVIRONMENT} "${TEST_EXECUTABLE}" -datatags
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    # The executable does not start: it stays one test, whose run shows why.
    message(WARNING "${TEST_EXECUTABLE} -datatags failed (${status}): ${errors}")
    add_test("${TEST_NAME}" "${TEST_EXECUTABLE}")
    set_tests_properties("${TEST_NAME}" PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}")
    return()
  endif()
  set(rows "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # "<class> <function> <row>"; a function without rows is "<class> <function>".
    if(line MATCHES "^[A-Za-z0-9_]+ ([A-Za-z0-9_]+)( (.+))?$")
      string(APPEND rows "${CMAKE_MATCH_1}\t${CMAKE_MATCH_3}\n")
    endif()
  endforeach()
  file(WRITE "${ROWS_FILE}" "${rows}")
endif()

file(STRINGS "${ROWS_FILE}" rows)
if(rows STREQUAL "")
  add_test("${TEST_NAME}" "${TEST_EXECUTABLE}")
  set_tests_properties("${TEST_NAME}" PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}")
  return()
endif()
foreach(entry IN LISTS rows)
  string(FIND "${entry}" "\t" tab)
  string(SUBSTRING "${entry}" 0 ${tab} function)
  math(EXPR after "${tab} + 1")
  string(SUBSTRING "${entry}" ${after} -1 row)
  if(row STREQUAL "")
    set(name "${TEST_NAME}/${function}")
    set(argument "${function}")
  else()
    set(name "${TEST_NAME}/${function}/${row}")
    set(argument "${function}:${row}")
  endif()
  add_test("${name}" "${TEST_EXECUTABLE}" "${argument}")
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}")
endforeach()
