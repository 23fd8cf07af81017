# vornel.exe: a console program, linked statically so that it imports only
# system DLLs (KERNEL32 and the C runtime that Windows ships).
target_sources(vornel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/putch.cpp)
target_compile_definitions(vornel PRIVATE WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
# No link time in the PE header: the same sources give the same bytes.
target_link_options(vornel PRIVATE -static -Wl,--gc-sections -Wl,--no-insert-timestamp
    $<$<CONFIG:MinSizeRel>:-s>)

install(TARGETS vornel RUNTIME DESTINATION .)
