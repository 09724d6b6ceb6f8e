# The Debian packages that scripts/package builds with CPack: kevo (the host, the module, its
# siblings and the terminal front end) and kevo-desktop (the desktop program, its desktop entry and
# its icon), whose dependencies dpkg-shlibdeps computes from the programs and libraries.
include_guard(GLOBAL)

set(kevo_package_contact "KEVO developers <kevo@example.org>")

# Every package carries its copyright and changelog, compressed as Debian keeps them.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
kevo_compressed(kevo_package_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
set(kevo_components kevo desktop)
set(kevo_component_packages kevo kevo-desktop)
foreach(component package IN ZIP_LISTS kevo_components kevo_component_packages)
    if(component STREQUAL "desktop" AND NOT KEVO_DESKTOP)
        continue()
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
                  ${CMAKE_BINARY_DIR}/packaging/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kevo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${kevo_package_contact})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kevo)
if(KEVO_DESKTOP)
    list(APPEND CPACK_COMPONENTS_ALL desktop)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' own libraries, in the private library folder, need no package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/${KEVO_LIBRARY_DIR})

set(CPACK_DEBIAN_KEVO_PACKAGE_NAME kevo)
set(CPACK_COMPONENT_KEVO_DESCRIPTION
    "occupational-health menu of a modular business system\n"
    "KEVO shows the occupational-health menu of a business system made of many\n"
    "modules: a tree of 141 entries for preventive and occupational medicine,\n"
    "hygiene and industrial safety, accidents, administration and help, filtered\n"
    "entry by entry by the security service, from which the user starts the\n"
    "other modules' procedures and programs. This package holds the host program\n"
    "kevo-host with the menu in the terminal, the module and its siblings.")
# The crypt library (passwords) and the PostgreSQL client library (a site's server) are loaded at
# run time with dlopen, where dpkg-shlibdeps cannot see them: the crypt library is needed by every
# sign-in with a password, the client library only by a site whose database is on a server.
set(CPACK_DEBIAN_KEVO_PACKAGE_DEPENDS "libcrypt1")
set(CPACK_DEBIAN_KEVO_PACKAGE_RECOMMENDS "libpq5")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME kevo-desktop)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
    "occupational-health menu of a modular business system - desktop window\n"
    "KEVO shows the occupational-health menu of a business system made of many\n"
    "modules. This package holds the program that shows the menu in a desktop\n"
    "window, with the procedures it starts beside it, and its entry in the\n"
    "desktop's application menu.")
# kevo-desktop depends on kevo of the same version.
set(CPACK_COMPONENT_DESKTOP_DEPENDS kevo)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

include(CPack)
