# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Installs the build twice into a scratch prefix that already holds someone else's man page and
# an empty folder, puts a file of the user's into one of the installed folders, and uninstalls:
# the prefix must be as it was, with the user's file and the folders above it kept.
# cmake -DBUILD_DIR=... -DSCRATCH=... -DUNINSTALL_SCRIPT=.../cmake/UninstallScript.cmake
#       -P UninstallTest.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
file(MAKE_DIRECTORY ${prefix}/share/man/man1 ${prefix}/bin)
file(WRITE ${prefix}/share/man/man1/other.1 ".TH OTHER 1\n")

function(listing out)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${prefix} ${prefix}/*)
    list(SORT entries)
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()
listing(before)

foreach(time IN ITEMS first second)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the ${time} install failed:\n${output}")
    endif()
endforeach()
if(NOT EXISTS ${prefix}/bin/stripewell-cli OR NOT EXISTS ${prefix}/share/stripewell/UPCs.pdf)
    message(FATAL_ERROR "the install put no program or manual in ${prefix}")
endif()
set(kept share/stripewell/notes.txt)
file(WRITE ${prefix}/${kept} "the user's own\n")

function(uninstall expected_result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DSTRIPEWELL_UNINSTALL_MODE=uninstall
                -DSTRIPEWELL_BUILD_DIR=${BUILD_DIR} -P ${UNINSTALL_SCRIPT}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL expected_result)
        message(FATAL_ERROR "uninstall exited ${result}, not ${expected_result}:\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()
uninstall(0)
listing(after)
set(expected ${before} share/stripewell ${kept})
list(SORT expected)
if(NOT after STREQUAL expected)
    message(FATAL_ERROR "after the uninstall the prefix holds:\n${after}\nexpected:\n${expected}")
endif()
file(READ ${prefix}/${kept} text)
if(NOT text STREQUAL "the user's own\n")
    message(FATAL_ERROR "the user's file changed: ${text}")
endif()

# A second uninstall has nothing to do, and says so (CMake wraps the message where it falls, so
# any run of spaces and line ends may part its words).
uninstall(1)
if(NOT output MATCHES "uninstall: .*install_manifest.txt[ \n]+not[ \n]+found")
    message(FATAL_ERROR "a second uninstall said:\n${output}")
endif()
message(STATUS "the uninstall left the prefix as it was, with the user's file")
