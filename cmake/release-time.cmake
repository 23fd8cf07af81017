# The one clock of a release. SOURCE_DATE_EPOCH, when set, is the time of
# every file in the packages and gives the date in the documents; otherwise
# VORNEL_RELEASE_DATE at 00:00 UTC does. Sets VORNEL_SOURCE_DATE_EPOCH
# (seconds since 1970) and VORNEL_RELEASE_DATE (YYYY-MM-DD). CMake does the
# arithmetic itself, so configure needs no GNU date.

# vornel_format_time(VAR EPOCH FORMAT): the moment EPOCH in UTC, formatted
# by string(TIMESTAMP), which takes the time from SOURCE_DATE_EPOCH.
function(vornel_format_time var epoch format)
    set(had_epoch FALSE)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(had_epoch TRUE)
        set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP text "${format}" UTC)
    if(had_epoch)
        set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
    else()
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
    endif()
    set(VORNEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP VORNEL_RELEASE_DATE "%Y-%m-%d" UTC) # reads SOURCE_DATE_EPOCH
else()
    if(NOT VORNEL_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "VORNEL_RELEASE_DATE is not YYYY-MM-DD: ${VORNEL_RELEASE_DATE}")
    endif()
    # Days since 1970-01-01 in the Gregorian calendar, counting years from
    # 1 March so that a leap day is the last day of its year.
    set(year ${CMAKE_MATCH_1})
    set(month ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_3})
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR days "365 * ${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${day_of_year} - 719468")
    math(EXPR VORNEL_SOURCE_DATE_EPOCH "${days} * 86400")
    # A day the month does not have (02-30) comes back as another date.
    vornel_format_time(again ${VORNEL_SOURCE_DATE_EPOCH} "%Y-%m-%d")
    if(days LESS 0 OR NOT again STREQUAL VORNEL_RELEASE_DATE)
        message(FATAL_ERROR "VORNEL_RELEASE_DATE is not a date from 1970 on: ${VORNEL_RELEASE_DATE}")
    endif()
endif()
