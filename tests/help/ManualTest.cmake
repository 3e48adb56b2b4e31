# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The manual's text holds the heading of every help page, in the pages' order, each at the top
# of a new sheet after the title sheet.
# cmake -DPDF=<file> -DPAGES=<list of help pages in order> -P ManualTest.cmake
execute_process(COMMAND pdftotext -layout ${PDF} -
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pdftotext ${PDF} failed (${result}): ${error}")
endif()
# pdftotext ends every sheet with a form feed.
string(ASCII 12 form_feed)
string(REPLACE "${form_feed}" " <sheet> " marked "${text}")
string(REGEX REPLACE "[ \t\r\n]+" " " flat " <sheet> ${marked}")
string(FIND "${flat}" " <sheet> Stripewell User manual" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "the manual does not open with its title sheet:\n${text}")
endif()
set(from 1)
foreach(page IN LISTS PAGES)
    file(READ ${page} html)
    if(NOT html MATCHES "<h1>([^<]+)</h1>")
        message(FATAL_ERROR "${page} has no <h1> heading")
    endif()
    string(REGEX REPLACE "[ \t\r\n]+" " " heading "${CMAKE_MATCH_1}")
    string(SUBSTRING "${flat}" ${from} -1 rest)
    string(FIND "${rest}" " <sheet> ${heading} " at)
    if(at LESS 0)
        message(FATAL_ERROR "no sheet after the previous page's starts with \"${heading}\" of ${page}")
    endif()
    math(EXPR from "${from} + ${at} + 1")
endforeach()
list(LENGTH PAGES count)
message(STATUS "the headings of all ${count} pages each open a sheet, in order")
