# Every test starts through tests/run-test.sh, which keeps it off the
# user's terminal and gives it a temporary folder of its own under
# VORNEL_TEST_TMP. vornel_isolate(TARGET) does it for a GoogleTest target's
# cases: CMake 3.25 has no test launcher but the emulator, which
# gtest_discover_tests also puts before the listing of the cases.
set(VORNEL_RUN_TEST ${CMAKE_CURRENT_LIST_DIR}/run-test.sh)
set(VORNEL_TEST_TMP ${PROJECT_BINARY_DIR}/tmp)
# What goes before every test's own command.
set(VORNEL_TEST_LAUNCHER sh ${VORNEL_RUN_TEST} ${VORNEL_TEST_TMP})
function(vornel_isolate target)
    set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR "${VORNEL_TEST_LAUNCHER}")
endfunction()

# A test run by sh, with its label. Exit code 77 means a tool is missing
# (tests/need.sh): skipped, but failed with VORNEL_REQUIRE_TEST_TOOLS, which
# the script is told so that it says FAIL.
function(vornel_script_test name label script)
    add_test(NAME ${name} COMMAND ${VORNEL_TEST_LAUNCHER}
        sh ${PROJECT_SOURCE_DIR}/tests/${script} ${ARGN})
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
