# The Debian package: `cpack -G DEB` in the build directory makes trovela_<version>_<arch>.deb
# from the install rules. The linked libraries come from dpkg-shlibdeps (package dpkg-dev);
# what the program needs at run time without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trovela)
set(CPACK_PACKAGE_VENDOR "Trovela")
set(CPACK_PACKAGE_CONTACT "Trovela <info@trovela.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.trovela.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching environment for measuring, controlling and programming")
set(CPACK_PACKAGE_DESCRIPTION
    "Pupils watch and drive a school measurement interface (an Arduino Uno on a serial port or \
I2C chips on a Raspberry Pi), record measurements with three recorders and build small \
programs in the German statement language Trovela. Without hardware everything runs on a \
simulation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's xcb platform plugin, loads Qt's German texts, and the signal tone runs
# speaker-test.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, alsa-utils")
# The settings in /etc are the administrator's: dpkg keeps their changes on an upgrade and
# asks before replacing them, and leaves them on a remove (purge deletes them).
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/trovela/trovela.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
include(CPack)
