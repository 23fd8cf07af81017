# A test whose tools are missing is left out: with
# VORNEL_REQUIRE_TEST_TOOLS that stops the configuration; else a test in
# its place, carrying its labels, is skipped, saying what is missing, so
# that CTest's own verdict names it. vornel_missing(WHAT TESTS): WHAT, a
# list, names only the tools that are missing, with their Debian packages;
# TESTS, the kinds of test left out, by their labels ("a, b and c").
function(vornel_missing what tests)
    list(JOIN what ", " what)
    if(VORNEL_REQUIRE_TEST_TOOLS)
        message(FATAL_ERROR "the ${tests} tests need ${what}")
    endif()
    message(STATUS "vornel: ${tests} tests left out, missing ${what}")
    string(REGEX REPLACE ",? and |, " ";" labels "${tests}")
    list(JOIN labels "_" name)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "SKIP: the ${tests} tests need ${what}")
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" SKIP_REGULAR_EXPRESSION "^SKIP: ")
endfunction()
# Appends "WHAT (PACKAGE)", PACKAGE its Debian package, to the list
# `missing` unless FOUND.
macro(vornel_need found what package)
    if(NOT ${found})
        list(APPEND missing "${what} (${package})")
    endif()
endmacro()
