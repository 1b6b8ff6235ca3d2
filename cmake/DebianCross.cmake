# A build for another Debian architecture on this machine, with Debian's multiarch cross
# toolchain (crossbuild-essential-ARCH) and the ARCH development packages installed beside the
# native ones (qt6-base-dev:ARCH, libinih-dev:ARCH, ...); scripts/setup.sh installs them.
#   cmake -S . -B build-arm64 --toolchain cmake/DebianCross.cmake -DTROVELA_DEB_ARCH=arm64
# Qt's code generators (moc, uic, rcc) are the native ones; programs of the build, tests
# included, run under qemu-user with the ARCH libraries of this machine.
if(NOT TROVELA_DEB_ARCH)
    message(FATAL_ERROR "DebianCross.cmake: -DTROVELA_DEB_ARCH=<Debian architecture> fehlt")
endif()
# Test compilations at configure time read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TROVELA_DEB_ARCH)
foreach(query MULTIARCH GNU_CPU)
    execute_process(COMMAND dpkg-architecture -a ${TROVELA_DEB_ARCH} -qDEB_HOST_${query}
        OUTPUT_VARIABLE deb_${query} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${deb_GNU_CPU})
set(CMAKE_LIBRARY_ARCHITECTURE ${deb_MULTIARCH})
set(CMAKE_C_COMPILER ${deb_MULTIARCH}-gcc)
set(CMAKE_CXX_COMPILER ${deb_MULTIARCH}-g++)
# Only the libraries and pkg-config files of the target architecture.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${deb_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
# The target's loader and libraries lie where the system's own do (/lib, /usr/lib/<triplet>).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${deb_GNU_CPU}-static -L /)
