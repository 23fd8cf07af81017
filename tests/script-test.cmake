# A test run by sh, with its label. Exit code 77 means a tool is missing
# (tests/need.sh): skipped, but failed with VORNEL_REQUIRE_TEST_TOOLS, which
# the script is told so that it says FAIL.
function(vornel_script_test name label script)
    add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/${script} ${ARGN})
    set_tests_properties(${name} PROPERTIES LABELS ${label})
    if(VORNEL_REQUIRE_TEST_TOOLS)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT VORNEL_REQUIRE_TEST_TOOLS=ON)
    else()
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
    # The package tests run CPack and make on the build tree itself: one at
    # a time there.
    if(label STREQUAL "package")
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${PROJECT_BINARY_DIR})
    endif()
endfunction()
