# The manual pages, the documents a Debian package carries, and the Debian package of the
# editor, qxm, the help file, the desktop entry, the map file type, the thumbnailer, the
# metadata and the icons:
#   cmake --build build && (cd build && cpack -G DEB)
set(QX_CONTACT "the Quarrix Map Editor developers <mapeditor@quarrix.github.io>"
    CACHE STRING "The maintainer named in the Debian package, with an address")
set(QX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quarrix-mapeditor)

# Manual pages, from the programs' --help through help2man. Not in a sanitizer build, which
# is not for installing and whose programs' leak report at exit would fail help2man.
find_program(QX_HELP2MAN help2man)
if(QX_SANITIZING)
    message(STATUS "Sanitizer build: no manual pages")
elseif(QX_HELP2MAN AND TARGET quarrix-mapeditor AND TARGET qxm)
    set(QX_MAN_NAME_quarrix-mapeditor "create and edit Quarrix map files")
    set(QX_MAN_NAME_qxm "dump, build, check, compare and draw Quarrix map files")
    set(QX_MAN_COMMANDS_qxm ON)
    set(pages)
    foreach(program quarrix-mapeditor qxm)
        set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
        add_custom_command(OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${QX_HELP2MAN}
                -DPROGRAM=$<TARGET_FILE:${program}> -DVERSION=${PROJECT_VERSION}
                "-DNAME=${QX_MAN_NAME_${program}}"
                -DINCLUDE=${QX_PACKAGING_DIR}/man/${program}.h2m
                -DCOMMANDS=${QX_MAN_COMMANDS_${program}} -DOUTPUT=${page}
                -P ${QX_PACKAGING_DIR}/man/manpage.cmake
            DEPENDS ${program} ${QX_PACKAGING_DIR}/man/${program}.h2m
                ${QX_PACKAGING_DIR}/man/manpage.cmake
            COMMENT "Writing the manual page of ${program}"
            VERBATIM)
        list(APPEND pages ${page})
    endforeach()
    add_custom_target(quarrix_manpages ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "help2man not found: no manual pages (apt-get install help2man)")
endif()

# The licence in the Debian copyright format, and the Debian changelog, whose newest
# entry must be this version's.
file(STRINGS ${QX_PACKAGING_DIR}/debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^quarrix-mapeditor \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog: the newest entry is not version "
                        "${PROJECT_VERSION}: \"${newest}\"")
endif()
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${QX_PACKAGING_DIR}/debian/changelog ${changelog}
    COMMAND gzip -9nf ${changelog}
    DEPENDS ${QX_PACKAGING_DIR}/debian/changelog
    VERBATIM)
add_custom_target(quarrix_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${QX_PACKAGING_DIR}/debian/copyright ${changelog}.gz DESTINATION ${QX_DOC_DIR})

set(CPACK_PACKAGE_NAME quarrix-mapeditor)
set(CPACK_PACKAGE_VENDOR "${QX_MAKER}")
set(CPACK_PACKAGE_CONTACT "${QX_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map editor for the Quarrix game")
file(READ ${QX_PACKAGING_DIR}/debian/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug symbols stay out of the package.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The libraries the programs link, with the versions their symbols need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
# The MIME database, the desktop entries' cache and the icon cache are rebuilt by the
# packages that own them, through these triggers.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${QX_PACKAGING_DIR}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
