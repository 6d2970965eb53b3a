# Install rules and packages. The installed layout is the one the game looks for at run time
# (src/platform/asset_folder.h): bin/regolith with its data in ../share/regolith.
#   cmake --install build --prefix P      the game under P
#   scripts/package                       the .tar.gz and the .deb in build-package/
include(GNUInstallDirs)

set(REGOLITH_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(REGOLITH_DATA ${CMAKE_INSTALL_DATADIR}/regolith)

# The metainfo lists the releases by hand; the newest must be this build's version.
file(READ ${REGOLITH_PACKAGING}/regolith.metainfo.xml REGOLITH_METAINFO)
string(REGEX MATCH "<release version=\"([^\"]+)\"" REGOLITH_NEWEST_RELEASE "${REGOLITH_METAINFO}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/regolith.metainfo.xml: the newest <release> is "
    "'${CMAKE_MATCH_1}' but the project is ${PROJECT_VERSION}: add a <release> for it")
endif()

install(TARGETS regolith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/scenes ${CMAKE_SOURCE_DIR}/assets/sounds
  DESTINATION ${REGOLITH_DATA} COMPONENT game)
# The game's own copies of the fonts, for installs without Debian's fonts-dejavu-core; the .deb
# leaves them out and depends on that package (render/font_set.h looks there next).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/fonts DESTINATION ${REGOLITH_DATA} COMPONENT fonts)

install(FILES ${REGOLITH_PACKAGING}/regolith.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${REGOLITH_PACKAGING}/regolith.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${REGOLITH_PACKAGING}/icons/regolith-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME regolith.png COMPONENT game)
endforeach()
configure_file(${REGOLITH_PACKAGING}/regolith.6 ${CMAKE_BINARY_DIR}/packaging/regolith.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/regolith.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)

set(CPACK_PACKAGE_NAME regolith)
set(CPACK_PACKAGE_VENDOR "The Regolith developers")
set(CPACK_PACKAGE_CONTACT "The Regolith developers <regolith@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle construction game on Mars")
set(CPACK_PACKAGE_DESCRIPTION "A digging truck works down through the layers of a quarry, \
carrying trucks haul the bricks to the building under construction, and the buildings open one \
by one in a city on Mars. Money buys more income per brick, faster trucks and more vehicles.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
# The .tar.gz unpacks as one folder, with every component in it.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
# The .deb is one package of the components cmake/cpack_generators.cmake picks for it.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages come from the binary's own links (dpkg-shlibdeps); the fonts, SDL's
# libGL and the GL driver are opened at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libglx-mesa0, libegl-mesa0")
# SDL shows the start-up error box through zenity.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generators.cmake)
include(CPack)
