# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Installs the help component into a scratch prefix and checks that every file of the manifest
# is in place, the same as in the build tree, and that the files that desktops look for by the
# app id are among them.
# cmake -DBUILD_DIR=... -DPREFIX=... -DMANIFEST=... -DAPP_ID=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component help
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed:\n${output}")
endif()

file(STRINGS ${MANIFEST} files)
foreach(required IN ITEMS
        share/applications/${APP_ID}.desktop
        share/icons/hicolor/scalable/apps/${APP_ID}.svg
        share/metainfo/${APP_ID}.metainfo.xml
        share/man/man1/stripewell.1
        share/man/man1/stripewell-cli.1
        share/stripewell/stripewelltips.ini
        share/stripewell/tallonhlp/tallon.htm
        share/stripewell/help/index.html
        share/stripewell/UPCs.pdf
        share/doc/stripewell/LICENSE)
    if(NOT required IN_LIST files)
        message(FATAL_ERROR "${required} is not among the installed files")
    endif()
endforeach()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT files)
if(NOT installed STREQUAL files)
    message(FATAL_ERROR "installed:\n${installed}\nexpected:\n${files}")
endif()
foreach(file IN LISTS files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PREFIX}/${file} ${BUILD_DIR}/${file}
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${file} differs from the build tree's copy")
    endif()
endforeach()
list(LENGTH files count)
message(STATUS "all ${count} files installed")
