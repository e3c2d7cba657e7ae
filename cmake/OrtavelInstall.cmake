# Where an installed Ortavel lives (with CMAKE_INSTALL_PREFIX=/usr for the Debian package):
#   bin/                                 the program and the three simulators
#   share/ortavel/help/                  the operator's guide, found from bin/../share/ortavel
#   share/ortavel/demo/ov7.ini           the demo's settings, for a working folder to start from
#   share/applications, share/icons      the desktop entry and its icon
#   share/doc/ortavel/                   README.md and ARCHITECTURE.md
include(GNUInstallDirs)

set(ORTAVEL_INSTALLED_PROGRAMS ortavel ortavel-sim-centralina ortavel-sim-lettore
                               ortavel-sim-colore)
install(TARGETS ${ORTAVEL_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What a package needs built, and no test: scripts/package builds this target alone.
add_custom_target(ortavel_installed)
add_dependencies(ortavel_installed ${ORTAVEL_INSTALLED_PROGRAMS})

set(ORTAVEL_SHARE ${CMAKE_INSTALL_DATADIR}/ortavel)
install(FILES ${CMAKE_SOURCE_DIR}/docs/guida.html DESTINATION ${ORTAVEL_SHARE}/help
        RENAME index.html)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images/ DESTINATION ${ORTAVEL_SHARE}/help/images
        FILES_MATCHING PATTERN "*.png")
install(FILES ${CMAKE_SOURCE_DIR}/demo/ov7.ini DESTINATION ${ORTAVEL_SHARE}/demo)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/ortavel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(ORTAVEL_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ortavel.svg DESTINATION ${ORTAVEL_ICONS}/scalable/apps)
# The bitmaps are the SVG drawn at each size (ImageMagick: -background none -density 300
# -resize NxN), committed so that building needs no SVG renderer.
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/ortavel-${size}.png
          DESTINATION ${ORTAVEL_ICONS}/${size}x${size}/apps RENAME ortavel.png)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/ARCHITECTURE.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: dpkg-shlibdeps finds the libraries' packages; what the program loads by
# name rather than links is listed by hand (Qt's Italian texts for its own dialogs, and the
# fixed-pitch face the views and reports choose first).
set(CPACK_PACKAGE_NAME ortavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Ortavel)
set(CPACK_PACKAGE_CONTACT "Ortavel <ortavel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Postazione operatore della calibratrice / grading machine operator's workstation")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Programmi di lavorazione, produzione, bolle, rintracciabilità e servizio di una\n"
       "calibratrice di frutta e verdura per peso e colore, con i simulatori delle sue unità.\n"
       "The operator's workstation of a fruit and vegetable grading machine: work programs,\n"
       "production, delivery notes, traceability and service, with simulators of its units.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core")
# The help opens in the desktop's viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
