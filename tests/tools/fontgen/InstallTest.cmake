# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and lists the fonts with fontconfig set up as Debian's
# own configuration is for /usr/local: <prefix>/share/fonts is a font folder.
# cmake -DBUILD_DIR=... -DPREFIX=... -P InstallTest.cmake

file(REMOVE_RECURSE ${PREFIX})
file(MAKE_DIRECTORY ${PREFIX})
set(config ${PREFIX}/fonts.conf)
file(WRITE ${config} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${PREFIX}/share/fonts</dir>
  <cachedir>${PREFIX}/cache</cachedir>
</fontconfig>
")

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${config}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "fc-cache failed")
    message(FATAL_ERROR "install failed:\n${output}")
endif()
foreach(notice IN ITEMS OFL.txt OCR-B-NOTICE.txt)
    if(NOT EXISTS ${PREFIX}/share/fonts/stripewell/${notice})
        message(FATAL_ERROR "${notice} was not installed beside the fonts")
    endif()
endforeach()
file(GLOB caches ${PREFIX}/cache/*)
if(NOT caches)
    message(FATAL_ERROR "fc-cache did not run at install")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${config} fc-list --format "%{family}\n"
    RESULT_VARIABLE result OUTPUT_VARIABLE listed)
string(REPLACE "\n" ";" families "${listed}")
list(REMOVE_DUPLICATES families)
list(REMOVE_ITEM families "")
list(SORT families)
set(expected)
foreach(height a b c d e)
    list(APPEND expected "UPCA ${height} Ferrule" "UPCA ${height} Plain Ferrule"
                         "UPCE ${height} Ferrule" "EAN13 ${height} Ferrule" "EAN8 ${height} Ferrule")
endforeach()
list(SORT expected)
if(NOT families STREQUAL expected)
    message(FATAL_ERROR "fc-list shows:\n${listed}\nexpected the 25 families:\n${expected}")
endif()
message(STATUS "fc-list shows all 25 families")
