# Where the installed data lies relative to the executable, and the same layout in the build
# tree, so that a program or a test run from the build finds the examples as an installed one.
include(GNUInstallDirs)
set(TROVELA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/trovela)
cmake_path(RELATIVE_PATH TROVELA_DATA_DIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
    OUTPUT_VARIABLE TROVELA_DATA_FROM_BIN)

# Links the examples into the data folder that belongs to executables in `bin_dir`.
function(trovela_link_examples_beside bin_dir)
    cmake_path(ABSOLUTE_PATH TROVELA_DATA_FROM_BIN BASE_DIRECTORY ${bin_dir} NORMALIZE
        OUTPUT_VARIABLE data_dir)
    file(MAKE_DIRECTORY ${data_dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/examples ${data_dir}/examples SYMBOLIC)
endfunction()
