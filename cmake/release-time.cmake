# The one clock of a release. SOURCE_DATE_EPOCH, when set, is the time of
# every file in the packages and gives the date in the documents; otherwise
# VORNEL_RELEASE_DATE at 00:00 UTC does. Sets VORNEL_SOURCE_DATE_EPOCH
# (seconds since 1970) and VORNEL_RELEASE_DATE (YYYY-MM-DD).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
    endif()
    set(VORNEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP VORNEL_RELEASE_DATE "%Y-%m-%d" UTC) # reads SOURCE_DATE_EPOCH
else()
    execute_process(COMMAND date -u -d "${VORNEL_RELEASE_DATE}" +%s
        OUTPUT_VARIABLE VORNEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
endif()
