# Instrumented builds. TROVELA_SANITIZE: every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, a finding of either ends the process. TROVELA_FUZZ: the same plus
# libFuzzer's coverage, for the targets in fuzz/ (clang only).
if(TROVELA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TROVELA_FUZZ needs clang's libFuzzer: configure with CMAKE_CXX_COMPILER=clang++")
endif()

if(TROVELA_SANITIZE OR TROVELA_FUZZ)
    set(trovela_sanitizers -fsanitize=address,undefined)
    add_compile_options(${trovela_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(${trovela_sanitizers})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # g++ 12's flow analysis misreads the instrumented code (std::function inside
        # std::regex); the normal build keeps the warning.
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
    # Tests are listed when ctest runs them, under the sanitizer options of the test command,
    # not at build time without them.
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

if(TROVELA_FUZZ)
    # Coverage for every library the fuzzers link; only the fuzzers link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
