# SPDX-License-Identifier: MIT
# STRIPEWELL_RELEASE_DATE_USED: the date of this version's release, YYYY-MM-DD, for the AppStream
# release list. It is fixed by the sources, never the day of the build, so that two builds of
# the same sources are the same: the cache variable if given; else SOURCE_DATE_EPOCH, the
# reproducible-builds convention, which Debian's package build sets from debian/changelog; else
# the date of the last commit when the source folder is a git checkout of its own; else the date
# of this project's top CMakeLists.txt, which a source archive keeps.
set(STRIPEWELL_RELEASE_DATE "" CACHE STRING
    "The release date of this version, YYYY-MM-DD (empty: SOURCE_DATE_EPOCH, the last commit)")

function(stripewell_release_date out)
    if(STRIPEWELL_RELEASE_DATE)
        if(NOT STRIPEWELL_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]$")
            message(FATAL_ERROR
                "STRIPEWELL_RELEASE_DATE is \"${STRIPEWELL_RELEASE_DATE}\", not YYYY-MM-DD")
        endif()
        set(${out} ${STRIPEWELL_RELEASE_DATE} PARENT_SCOPE)
        return()
    endif()
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        # string(TIMESTAMP) reads SOURCE_DATE_EPOCH itself.
        string(TIMESTAMP date "%Y-%m-%d" UTC)
        set(${out} ${date} PARENT_SCOPE)
        return()
    endif()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            RESULT_VARIABLE not_git OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
        if(NOT not_git)
            file(REAL_PATH ${top} top)
            file(REAL_PATH ${PROJECT_SOURCE_DIR} source)
        endif()
        if(NOT not_git AND top STREQUAL source)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                RESULT_VARIABLE failed OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
            if(NOT failed AND date)
                set(${out} ${date} PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt date "%Y-%m-%d" UTC)
    set(${out} ${date} PARENT_SCOPE)
endfunction()

stripewell_release_date(STRIPEWELL_RELEASE_DATE_USED)
