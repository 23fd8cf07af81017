# Run by CPack on the staging tree of the Debian package: Debian wants the
# man page and the changelog compressed (gzip -9n), the copyright file and
# changelog in /usr/share/doc/vornel, and says why the binary is static in
# a lintian override.
if(CPACK_VORNEL_NO_NOTICE)
    message(FATAL_ERROR "${CPACK_VORNEL_NO_NOTICE}")
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/vornel")
file(MAKE_DIRECTORY "${doc}" "${usr}/share/lintian/overrides")
file(CHMOD_RECURSE "${usr}/share" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE) # not the umask's
file(COPY "${CPACK_VORNEL_DEBIAN_DIR}/copyright" "${CPACK_VORNEL_DEBIAN_DIR}/changelog"
    DESTINATION "${doc}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY_FILE "${CPACK_VORNEL_LINTIAN_OVERRIDES}" "${usr}/share/lintian/overrides/vornel")
file(CHMOD "${usr}/share/lintian/overrides/vornel"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(file "${usr}/share/man/man1/vornel.1" "${doc}/changelog")
    execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
