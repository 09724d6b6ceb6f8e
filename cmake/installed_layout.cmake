# Where each part of KEVO lies under its installation's root, the same in the build tree as when
# installed: the build tree is laid out as an installed tree whose root is the build folder, so
# every program finds its libraries, the other programs and its data the same way in both.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(KEVO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kevo)
set(KEVO_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/kevo)
set(KEVO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kevo)
foreach(folder CMAKE_INSTALL_BINDIR KEVO_PROGRAM_DIR KEVO_LIBRARY_DIR KEVO_DATA_DIR)
    if(IS_ABSOLUTE "${${folder}}")
        message(FATAL_ERROR "cannot lay out the installation: ${folder} is the absolute path "
                            "${${folder}}, and an installed tree must be relocatable")
    endif()
endforeach()

# kevo_run_path(target folder): the target, installed in folder, finds the private libraries
# relative to itself, in the build tree as when installed.
function(kevo_run_path target folder)
    file(RELATIVE_PATH to_libraries /${folder} /${KEVO_LIBRARY_DIR})
    if(to_libraries STREQUAL "")
        set(run_path "$ORIGIN")
    else()
        set(run_path "$ORIGIN/${to_libraries}")
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${run_path}"
                                               BUILD_WITH_INSTALL_RPATH ON)
endfunction()
