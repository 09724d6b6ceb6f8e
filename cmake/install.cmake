# What `cmake --install` puts where (cmake/installed_layout.cmake), in two components: kevo, the
# host with the module, its siblings and the terminal front end, and desktop, the desktop program.
include_guard(GLOBAL)

# kevo_compressed(target file): a target that writes file.gz beside file, compressed as Debian
# keeps documentation (gzip -9, no name or time stamp inside).
function(kevo_compressed target file)
    add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file}
                       COMMENT "Compressing ${file}")
    add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()

get_property(kevo_standin_siblings GLOBAL PROPERTY KEVO_STANDIN_SIBLINGS)
set(kevo_private_libraries kevo bdcom window_runtime zeglib varsis standin_log
                           ${kevo_standin_siblings})
foreach(library IN LISTS kevo_private_libraries)
    kevo_run_path(${library} ${KEVO_LIBRARY_DIR})
endforeach()
kevo_run_path(kevo-host ${CMAKE_INSTALL_BINDIR})

install(TARGETS kevo-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kevo)
install(TARGETS ${kevo_private_libraries} LIBRARY DESTINATION ${KEVO_LIBRARY_DIR} COMPONENT kevo)
get_property(kevo_standin_executables GLOBAL PROPERTY KEVO_STANDIN_EXECUTABLES)
install(TARGETS ${kevo_standin_executables} RUNTIME DESTINATION ${KEVO_PROGRAM_DIR}/executables
        COMPONENT kevo)
install(DIRECTORY ${KEVO_IMAGE_DIR}/ DESTINATION ${KEVO_DATA_DIR}/images COMPONENT kevo)

# The translations' catalogues (<language>/LC_MESSAGES/kevo.mo), which a build that makes them
# writes into the same folder of its tree, where the programs find them too.
install(DIRECTORY ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LOCALEDIR}/
        DESTINATION ${CMAKE_INSTALL_LOCALEDIR} COMPONENT kevo OPTIONAL)

# The manual page, with the project's version, and the shell completion.
set(KEVO_MANUAL_PAGE ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_MANDIR}/man1/kevo-host.1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kevo-host.1.in ${KEVO_MANUAL_PAGE} @ONLY)
kevo_compressed(kevo_manual_page ${KEVO_MANUAL_PAGE})
install(FILES ${KEVO_MANUAL_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT kevo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kevo-host.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kevo-host
        COMPONENT kevo)

if(KEVO_DESKTOP)
    kevo_run_path(kevo-host-desktop ${KEVO_PROGRAM_DIR})
    install(TARGETS kevo-host-desktop RUNTIME DESTINATION ${KEVO_PROGRAM_DIR} COMPONENT desktop)
    # The entry of the desktop's application menu and its icon.
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/kevo.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
    install(DIRECTORY ${KEVO_ICON_THEME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
            COMPONENT desktop)
endif()
