# Where an installed Ortavel lives (with CMAKE_INSTALL_PREFIX=/usr for the Debian packages):
#   bin/ortavel                          the program                      (package ortavel)
#   share/ortavel/help/                  the operator's guide and the pictures it shows, found
#                                        from bin/../share/ortavel
#   share/applications, share/icons      the desktop entry and its icon
#   share/man/man1/ortavel.1.gz          the manual page, made from "ortavel --help"
#   share/doc/ortavel/                   README.md, ARCHITECTURE.md, copyright, changelog.gz
#   bin/ortavel-sim-*, ortavel-dati-demo the three simulators and the demo's data
#                                                                         (ortavel-simulatori)
#   share/ortavel/demo/ov7.ini           the demo's settings, for a working folder on them
include(GNUInstallDirs)

set(ORTAVEL_SIMULATORS ortavel-sim-centralina ortavel-sim-lettore ortavel-sim-colore
                       ortavel-dati-demo)
install(TARGETS ortavel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ortavel)
install(TARGETS ${ORTAVEL_SIMULATORS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT simulatori)

# What the packages hold, made in the build folder: the manual page and the changelog,
# compressed as Debian installs them (gzip -n, so that the bytes do not depend on the time).
set(ORTAVEL_MAN_PAGE ${CMAKE_BINARY_DIR}/ortavel.1)
add_custom_command(OUTPUT ${ORTAVEL_MAN_PAGE}.gz
                   COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:ortavel>
                           -DOUTPUT=${ORTAVEL_MAN_PAGE} -P ${CMAKE_SOURCE_DIR}/cmake/OrtavelManPage.cmake
                   COMMAND gzip -9nf ${ORTAVEL_MAN_PAGE}
                   DEPENDS ortavel ${CMAKE_SOURCE_DIR}/cmake/OrtavelManPage.cmake
                   COMMENT "The manual page ortavel(1)" VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
                   COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog
                           > ${CMAKE_BINARY_DIR}/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(ortavel_documents ALL DEPENDS ${ORTAVEL_MAN_PAGE}.gz ${CMAKE_BINARY_DIR}/changelog.gz)

# What the packages need built, and no test: scripts/package builds this target alone.
add_custom_target(ortavel_installed)
add_dependencies(ortavel_installed ortavel ${ORTAVEL_SIMULATORS} ortavel_documents)

set(ORTAVEL_SHARE ${CMAKE_INSTALL_DATADIR}/ortavel)
install(FILES ${CMAKE_SOURCE_DIR}/docs/guida.html DESTINATION ${ORTAVEL_SHARE}/help
        RENAME index.html COMPONENT ortavel)
# Only the pictures the guide shows: docs/images also holds the larger screenshots of the README.
ortavel_guide_pictures(ORTAVEL_GUIDE_PICTURES)
install(FILES ${ORTAVEL_GUIDE_PICTURES} DESTINATION ${ORTAVEL_SHARE}/help/images COMPONENT ortavel)
install(FILES ${CMAKE_SOURCE_DIR}/demo/ov7.ini DESTINATION ${ORTAVEL_SHARE}/demo
        COMPONENT simulatori)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/ortavel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ortavel)
set(ORTAVEL_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ortavel.svg DESTINATION ${ORTAVEL_ICONS}/scalable/apps
        COMPONENT ortavel)
# The bitmaps are the SVG drawn at each size (ImageMagick: -background none -density 300
# -resize NxN), committed so that building needs no SVG renderer.
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/ortavel-${size}.png
          DESTINATION ${ORTAVEL_ICONS}/${size}x${size}/apps RENAME ortavel.png COMPONENT ortavel)
endforeach()
install(FILES ${ORTAVEL_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ortavel)

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/ARCHITECTURE.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT ortavel)
# The simulators' package carries its own copyright and changelog, as Debian asks of each.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ortavel-simulatori COMPONENT simulatori)

# The Debian packages: "ortavel", the workstation, and "ortavel-simulatori", the simulated
# units for demonstrations and service, which a production machine does not need.
# dpkg-shlibdeps finds the libraries' packages; what the program loads by name rather than
# links is listed by hand: Qt's Italian texts for its own dialogs, its platform plugins for the
# window and the headless console, and the fixed-pitch face the views and reports choose first.
set(CPACK_PACKAGE_NAME ortavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Ortavel)
set(CPACK_PACKAGE_CONTACT "Ortavel <ortavel@localhost>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ortavel simulatori)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_ORTAVEL_PACKAGE_NAME ortavel)
string(CONCAT CPACK_DEBIAN_ORTAVEL_DESCRIPTION
    "Postazione operatore della calibratrice / grading machine operator's workstation\n"
    "Programmi di lavorazione, produzione, bolle, rintracciabilità e servizio di una\n"
    "calibratrice di frutta e verdura per peso e colore.\n"
    "The operator's workstation of a fruit and vegetable grading machine: work programs,\n"
    "production, delivery notes, traceability and service.")
set(CPACK_DEBIAN_ORTAVEL_PACKAGE_DEPENDS "qt6-translations-l10n, qt6-qpa-plugins, fonts-dejavu-core")
# Only "Apri nel browser" of the help window uses the desktop's browser.
set(CPACK_DEBIAN_ORTAVEL_PACKAGE_SUGGESTS xdg-utils)

set(CPACK_DEBIAN_SIMULATORI_PACKAGE_NAME ortavel-simulatori)
string(CONCAT CPACK_DEBIAN_SIMULATORI_DESCRIPTION
    "Simulatori della centralina, del lettore e dell'unità colore di Ortavel\n"
    "La centralina su uno pseudo-terminale, il lettore di codici dei cassoni e l'unità\n"
    "colore in rete locale, per dimostrazioni e assistenza senza la macchina.\n"
    "Simulated control unit, bin reader and colour unit for Ortavel, for demonstrations.")
include(CPack)
