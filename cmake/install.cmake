# Installation: the binaries, and on Linux the desktop entry, hicolor icons and AppStream metainfo;
# on macOS the app bundle carries its own Info.plist and icon.
include(GNUInstallDirs)

install(TARGETS horalume horalume-cli
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
# The reminder agent sits beside the window's program, where the window looks for it first.
if(TARGET horalume-reminders)
    install(TARGETS horalume-reminders RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/horalume.desktop.in
        ${CMAKE_BINARY_DIR}/packaging/horalume.desktop @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/horalume.metainfo.xml.in
        ${CMAKE_BINARY_DIR}/packaging/${HORALUME_BUNDLE_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/horalume.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${HORALUME_BUNDLE_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/horalume.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/32x32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME horalume.png)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/128x128.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME horalume.png)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/128x128@2x.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME horalume.png)
endif()
