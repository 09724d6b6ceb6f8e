# What `cmake --install` puts where (cmake/installed_layout.cmake), in two components: kevo, the
# host with the module, its siblings and the terminal front end, and desktop, the desktop program.
include_guard(GLOBAL)

get_property(kevo_standin_siblings GLOBAL PROPERTY KEVO_STANDIN_SIBLINGS)
set(kevo_private_libraries kevo bdcom window_runtime zeglib varsis standin_log
                           ${kevo_standin_siblings})
foreach(library IN LISTS kevo_private_libraries)
    kevo_run_path(${library} ${KEVO_LIBRARY_DIR})
endforeach()
kevo_run_path(kevo-host ${CMAKE_INSTALL_BINDIR})
kevo_run_path(kevo-host-terminal ${KEVO_PROGRAM_DIR})

install(TARGETS kevo-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kevo)
install(TARGETS kevo-host-terminal RUNTIME DESTINATION ${KEVO_PROGRAM_DIR} COMPONENT kevo)
install(TARGETS ${kevo_private_libraries} LIBRARY DESTINATION ${KEVO_LIBRARY_DIR} COMPONENT kevo)
get_property(kevo_standin_executables GLOBAL PROPERTY KEVO_STANDIN_EXECUTABLES)
install(TARGETS ${kevo_standin_executables} RUNTIME DESTINATION ${KEVO_PROGRAM_DIR}/executables
        COMPONENT kevo)
install(DIRECTORY ${KEVO_IMAGE_DIR}/ DESTINATION ${KEVO_DATA_DIR}/images COMPONENT kevo)

if(KEVO_DESKTOP)
    kevo_run_path(kevo-host-desktop ${KEVO_PROGRAM_DIR})
    install(TARGETS kevo-host-desktop RUNTIME DESTINATION ${KEVO_PROGRAM_DIR} COMPONENT desktop)
endif()
