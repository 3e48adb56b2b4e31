# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Renders a man page as man(1) does and checks that groff has no complaint and that the text
# holds a NAME section and each expected word.
# cmake -DPAGE=<file> -DEXPECTED=<list> -P ManPageTest.cmake
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 MANPAGER=cat LC_ALL=C man --warnings -l ${PAGE}
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "man -l ${PAGE} failed (${result}):\n${warnings}")
endif()
if(NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE} warns:\n${warnings}")
endif()
if(NOT text MATCHES "\nNAME\n +[^\n]+ - ")
    message(FATAL_ERROR "no NAME section with a name and a description in:\n${text}")
endif()
# Justified lines stretch the blanks between words.
string(REGEX REPLACE "[ \n]+" " " flat "${text}")
foreach(word IN LISTS EXPECTED)
    string(FIND "${flat}" "${word}" at)
    if(at LESS 0)
        message(FATAL_ERROR "\"${word}\" is missing from the rendered page:\n${text}")
    endif()
endforeach()
