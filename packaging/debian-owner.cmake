# vornel_debian_owner(FILE PREFIX): the Debian package that owns FILE, as
# dpkg knows it, for the notices and fields of the packages that carry what
# FILE holds. Sets in the caller PREFIX_package (as dpkg-query -S names it,
# name:arch for a Multi-Arch package), PREFIX_version, PREFIX_source
# ("name (= version)" of its source package), PREFIX_built_using (its own
# Built-Using) and PREFIX_copyright (its /usr/share/doc/<name>/copyright);
# PREFIX_package is empty where dpkg-query is missing or no package owns
# FILE.
find_program(DPKG_QUERY dpkg-query)
function(vornel_debian_owner file prefix)
    set(package "")
    if(DPKG_QUERY)
        # dpkg knows a file of a merged /usr by its name under /usr or not.
        string(REGEX REPLACE "^/usr/" "/" short "${file}")
        foreach(path "${file}" "${short}")
            execute_process(COMMAND ${DPKG_QUERY} -S ${path} OUTPUT_VARIABLE owner
                RESULT_VARIABLE unowned ERROR_QUIET)
            if(NOT unowned AND owner MATCHES "^([^,: ]+(:[^,: ]+)?)[,:]")
                set(package ${CMAKE_MATCH_1})
                break()
            endif()
        endforeach()
    endif()
    set(${prefix}_package "${package}" PARENT_SCOPE)
    if(NOT package)
        return()
    endif()
    execute_process(COMMAND ${DPKG_QUERY} -W
        "-f=\${Version}\n\${source:Package} (= \${source:Version})\n\${Built-Using}\n" ${package}
        OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "^([^\n]*)\n([^\n]*)\n([^\n]*)" fields "${fields}")
    set(${prefix}_version "${CMAKE_MATCH_1}" PARENT_SCOPE)
    set(${prefix}_source "${CMAKE_MATCH_2}" PARENT_SCOPE)
    set(${prefix}_built_using "${CMAKE_MATCH_3}" PARENT_SCOPE)
    string(REGEX REPLACE ":.*" "" name "${package}")
    set(${prefix}_copyright /usr/share/doc/${name}/copyright PARENT_SCOPE)
endfunction()
