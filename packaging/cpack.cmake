# CPack for every package, set up so that a package depends only on the
# sources: one time for every file (SOURCE_DATE_EPOCH, handed to cpack by
# cpack-environment.cmake), directory modes that no umask changes, and
# owner 0 (CMake 4.3 and later; older CPack zips carry the builder's ids).
set(CPACK_VORNEL_SOURCE_DATE_EPOCH ${VORNEL_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-environment.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_ARCHIVE_UID 0)
set(CPACK_ARCHIVE_GID 0)
# The size build is stripped at the link; any other is as it is packaged.
if(NOT CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    set(CPACK_STRIP_FILES TRUE)
endif()
include(CPack)
