# The Debian package: `cpack -G DEB` in the build directory makes trovela_<version>_<arch>.deb
# from the install rules. The linked libraries come from dpkg-shlibdeps (package dpkg-dev);
# what the program needs at run time without linking it is named here.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)

# The version is derived anew at every build (see Version.cmake); --version and the package read
# what that step wrote.
set(TROVELA_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(version_step ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUT_DIR=${TROVELA_GENERATED_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/Version.cmake)
execute_process(COMMAND ${version_step})
add_custom_target(trovela_version_stamp
    COMMAND ${version_step}
    BYPRODUCTS ${TROVELA_GENERATED_DIR}/trovela_version.h ${TROVELA_GENERATED_DIR}/version.cmake
        ${TROVELA_GENERATED_DIR}/changelog
    COMMENT "Version from git"
    VERBATIM)
add_dependencies(trovela trovela_version_stamp)
target_include_directories(trovela PRIVATE ${TROVELA_GENERATED_DIR})

# The manual page, made from --help and --version whenever the program changes, so it cannot
# fall behind them; German headings from a locale compiled into the build tree. A cross build
# runs the program under its emulator.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
    set(HELP2MAN ${CMAKE_COMMAND} -E echo "help2man fehlt: scripts/setup.sh --package installiert es"
        COMMAND false)
endif()
set(man_dir ${PROJECT_BINARY_DIR}/man)
string(REPLACE ";" " " emulator_words "${CMAKE_CROSSCOMPILING_EMULATOR}")
file(GENERATE OUTPUT ${man_dir}/bin/trovela CONTENT
    "#!/bin/sh\nexec ${emulator_words} \"$<TARGET_FILE:trovela>\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
        WORLD_EXECUTE)
add_custom_command(OUTPUT ${man_dir}/trovela.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}/locale
    COMMAND sh -c "localedef -c -i de_DE -f UTF-8 \"$1\" || test -f \"$1/LC_CTYPE\"" localedef
        ${man_dir}/locale/de_DE.UTF-8
    COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${man_dir}/locale ${HELP2MAN} --no-info --locale=de_DE.UTF-8
        "--name=Lernumgebung zum Messen, Steuern und Programmieren" --section=1 --output=${man_dir}/trovela.1 ${man_dir}/bin/trovela
    COMMAND gzip -9nf ${man_dir}/trovela.1
    DEPENDS trovela ${man_dir}/bin/trovela
    COMMENT "Manual page trovela.1 from --help"
    VERBATIM)
# The package's changelog: a Debian changelog, the build's own entry on top (see Version.cmake).
add_custom_command(OUTPUT ${TROVELA_GENERATED_DIR}/changelog.gz
    COMMAND gzip -9nc ${TROVELA_GENERATED_DIR}/changelog > ${TROVELA_GENERATED_DIR}/changelog.gz
    DEPENDS ${TROVELA_GENERATED_DIR}/changelog
    VERBATIM)
add_custom_target(trovela_docs ALL DEPENDS ${man_dir}/trovela.1.gz ${TROVELA_GENERATED_DIR}/changelog.gz)
install(FILES ${man_dir}/trovela.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${TROVELA_GENERATED_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trovela)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trovela)
set(CPACK_PACKAGE_VENDOR "Trovela")
set(CPACK_PACKAGE_CONTACT "Trovela <info@trovela.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.trovela.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching environment for measuring, controlling and programming")
# Lines of at most 80 characters, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION
    "Pupils watch and drive a school measurement interface (an Arduino Uno on a
serial port or I2C chips on a Raspberry Pi), record measurements with three
recorders and build small programs in the German statement language Trovela.
Without hardware everything runs on a simulation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's xcb platform plugin, loads Qt's German texts, and the signal tone runs
# speaker-test.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, alsa-utils")
if(TROVELA_DEB_ARCH)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TROVELA_DEB_ARCH})
endif()
# Read when cpack runs: the version of the last build.
set(CPACK_PROJECT_CONFIG_FILE ${TROVELA_GENERATED_DIR}/version.cmake)
# The settings in /etc are the administrator's: dpkg keeps their changes on an upgrade and
# asks before replacing them, and leaves them on a remove (purge deletes them).
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/trovela/trovela.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
include(CPack)
