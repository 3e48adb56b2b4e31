# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Every sheet of the manual is US Letter, and the title sheet holds the bar code picture that the
# build exported, at its own size in pixels.
# cmake -DPDF=<manual> -DPICTURE=<the exported PNG> -P ManualPaperTest.cmake
execute_process(COMMAND pdfinfo -f 1 -l 100000 ${PDF}
    RESULT_VARIABLE result OUTPUT_VARIABLE info ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pdfinfo ${PDF} failed (${result}): ${error}")
endif()
if(NOT info MATCHES "Pages: +([0-9]+)")
    message(FATAL_ERROR "pdfinfo gives no page count:\n${info}")
endif()
set(pages ${CMAKE_MATCH_1})
string(REGEX MATCHALL "Page +[0-9]+ size: [^\n]*" sizes "${info}")
list(LENGTH sizes sized)
if(NOT sized EQUAL pages)
    message(FATAL_ERROR "${pages} pages, ${sized} page sizes:\n${info}")
endif()
foreach(size IN LISTS sizes)
    if(NOT size MATCHES "size: +612 x 792 pts \\(letter\\)")
        message(FATAL_ERROR "not US Letter: ${size}")
    endif()
endforeach()

# A PNG file's width and height are the big-endian words at bytes 16 and 20.
file(READ ${PICTURE} header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${header}" 0 8 width_hex)
string(SUBSTRING "${header}" 8 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
execute_process(COMMAND pdfimages -list ${PDF}
    RESULT_VARIABLE result OUTPUT_VARIABLE images ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pdfimages -list ${PDF} failed (${result}): ${error}")
endif()
# page, number, type, width, height, ...
if(NOT images MATCHES "\n +1 +[0-9]+ +image +${width} +${height} ")
    message(FATAL_ERROR "no ${width} x ${height} picture on the title sheet:\n${images}")
endif()
message(STATUS "${pages} US Letter pages; the title sheet shows the ${width} x ${height} picture")
