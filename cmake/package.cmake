# The Debian package, built by `make package` (cpack -G DEB on a Release build): the files of
# cmake/install.cmake under /usr, with the dependencies read from the shared libraries the programs link.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${HORALUME_APP_ID}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${PROJECT_NAME}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(HORALUME_MAINTAINER "The ${PROJECT_NAME} developers <hello@horalume.app>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT "${HORALUME_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HORALUME_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The synopsis is the project's description without the leading name and article, which Debian's synopses
# leave out; CPack indents the long description and turns its empty line into the paragraph mark.
string(REGEX REPLACE "^${PROJECT_NAME} — (an? |the )?" "" HORALUME_SYNOPSIS "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${HORALUME_SYNOPSIS}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A quiet desktop clock for the church year. One round dial tells the time
with hands and, in rings around the face, the season, the month, the day of
the month with the year's feasts in their liturgical colours, and the
weekday; the centre shows a live clock, the verse of the day or an
illustration.

84 dials in eight packs, 26 colour themes and nine languages. Everything
stays on your computer.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt libraries and libical (calendar files) are found by shlibdeps, under the name each distribution gives
# them; the X11 and Wayland platform plugins Qt loads at run time are not.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")

# Every Debian package carries its change log, compressed, in its documentation folder.
if(UNIX AND NOT APPLE)
    string(TIMESTAMP HORALUME_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(HORALUME_CHANGELOG "${CMAKE_BINARY_DIR}/packaging/changelog")
    file(WRITE "${HORALUME_CHANGELOG}" "${HORALUME_APP_ID} (${PROJECT_VERSION}) stable; urgency=medium\n\n"
        "  * Release ${PROJECT_VERSION}.\n\n -- ${HORALUME_MAINTAINER}  ${HORALUME_PACKAGE_DATE}\n")
    execute_process(COMMAND gzip -9nf "${HORALUME_CHANGELOG}")
    install(FILES "${HORALUME_CHANGELOG}.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${HORALUME_APP_ID}")

    # And its copyright file, in the machine-readable form, with the licence's full text: each line set in by
    # a space, an empty line written as " .".
    file(READ "${PROJECT_SOURCE_DIR}/LICENSE" HORALUME_LICENSE_TEXT)
    string(REGEX REPLACE "[ \t]+\n" "\n" HORALUME_LICENSE_TEXT "${HORALUME_LICENSE_TEXT}")
    string(REGEX REPLACE "\n+$" "" HORALUME_LICENSE_TEXT "${HORALUME_LICENSE_TEXT}")
    string(REPLACE "\n\n" "\n.\n" HORALUME_LICENSE_TEXT "${HORALUME_LICENSE_TEXT}")
    string(REPLACE "\n\n" "\n.\n" HORALUME_LICENSE_TEXT "${HORALUME_LICENSE_TEXT}")
    string(REPLACE "\n" "\n " HORALUME_LICENSE_TEXT " ${HORALUME_LICENSE_TEXT}\n")
    string(TIMESTAMP HORALUME_YEAR "%Y" UTC)
    file(WRITE "${CMAKE_BINARY_DIR}/packaging/copyright"
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: ${PROJECT_NAME}\n"
        "Source: ${PROJECT_HOMEPAGE_URL}\n\n"
        "Files: *\n"
        "Copyright: ${HORALUME_YEAR} ${HORALUME_MAINTAINER}\n"
        "License: GPL-3+\n\n"
        "License: GPL-3+\n"
        " This program is free software: you can redistribute it and/or modify it under the terms of the GNU\n"
        " General Public License as published by the Free Software Foundation, either version 3 of the License,\n"
        " or (at your option) any later version. The full text of the licence follows.\n"
        " .\n"
        "${HORALUME_LICENSE_TEXT}")
    install(FILES "${CMAKE_BINARY_DIR}/packaging/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${HORALUME_APP_ID}")
endif()

include(CPack)
