# A test run by sh, with its label. Exit code 77 means a tool is missing
# (tests/need.sh): skipped, but failed with VORNEL_REQUIRE_TEST_TOOLS.
function(vornel_script_test name label script)
    add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/${script} ${ARGN})
    set_tests_properties(${name} PROPERTIES LABELS ${label})
    if(NOT VORNEL_REQUIRE_TEST_TOOLS)
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
endfunction()
