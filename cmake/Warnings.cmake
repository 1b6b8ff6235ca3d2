# Every target of ours gets the same strict warnings; CI turns them into errors.
option(TROVELA_WERROR "Treat warnings as errors" OFF)

function(trovela_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TROVELA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
