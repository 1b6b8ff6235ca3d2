# Debian's hardening flags from dpkg-buildflags (fortified functions, stack protector, read-only
# relocations bound at start, position independent executable), for every optimised build that
# no sanitizer instruments: what the package ships is compiled as Debian compiles its own.
# The build type keeps its own optimisation and debug information.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND NOT (TROVELA_SANITIZE OR TROVELA_FUZZ)
    AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(host_arch "")
    if(TROVELA_DEB_ARCH)
        set(host_arch DEB_HOST_ARCH=${TROVELA_DEB_ARCH})
    endif()
    foreach(kind CPPFLAGS CXXFLAGS CFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${host_arch}
                ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
        set(hardening_${kind} ${flags})
    endforeach()
    add_compile_options(${hardening_CPPFLAGS})
    foreach(language CXX C)
        foreach(flag ${hardening_${language}FLAGS})
            add_compile_options($<$<COMPILE_LANGUAGE:${language}>:${flag}>)
        endforeach()
    endforeach()
    add_link_options(${hardening_LDFLAGS})
    message(STATUS "Debian hardening: ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS}")
endif()
