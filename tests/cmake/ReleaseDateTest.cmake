# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The release date the AppStream metainfo gets, from each of its sources in turn, run on scratch
# source folders: a given date, SOURCE_DATE_EPOCH, a git checkout of its own, a folder inside
# someone else's checkout and a plain folder (both of which fall back to CMakeLists.txt's date).
# cmake -DRELEASE_DATE_SCRIPT=.../cmake/ReleaseDate.cmake -DSCRATCH=... -P ReleaseDateTest.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(checkout ${SCRATCH}/checkout)
set(inner ${checkout}/inner)
set(plain ${SCRATCH}/plain)
file(MAKE_DIRECTORY ${inner} ${plain})
foreach(folder IN ITEMS ${checkout} ${inner} ${plain})
    file(WRITE ${folder}/CMakeLists.txt "")
endforeach()
execute_process(COMMAND touch -d 2022-05-06T12:00:00Z ${inner}/CMakeLists.txt ${plain}/CMakeLists.txt
    COMMAND_ERROR_IS_FATAL ANY)
find_package(Git REQUIRED)
execute_process(COMMAND ${GIT_EXECUTABLE} init -q ${checkout} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_COMMITTER_DATE=2024-02-29T23:30:00+00:00
        ${GIT_EXECUTABLE} -c user.name=Test -c user.email=test@example.org commit -q
        --allow-empty -m "A release"
    WORKING_DIRECTORY ${checkout} COMMAND_ERROR_IS_FATAL ANY)

set(runner ${SCRATCH}/run.cmake)
file(WRITE ${runner} "include(${RELEASE_DATE_SCRIPT})\nmessage(\"date=\${STRIPEWELL_RELEASE_DATE_USED}\")\n")

# Each row: the source folder, the environment, -D arguments, and the date expected
# ("refused" for a configure error).
set(cases
    "${checkout}||-DSTRIPEWELL_RELEASE_DATE=2026-03-04|2026-03-04"
    "${checkout}||-DSTRIPEWELL_RELEASE_DATE=4 March 2026|refused"
    "${checkout}|SOURCE_DATE_EPOCH=1700000000||2023-11-14"
    "${plain}|SOURCE_DATE_EPOCH=1700000000|-DSTRIPEWELL_RELEASE_DATE=2026-03-04|2026-03-04"
    "${checkout}|||2024-02-29"
    "${inner}|||2022-05-06"
    "${plain}|||2022-05-06")
set(failures)
foreach(row IN LISTS cases)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 source)
    list(GET fields 1 environment)
    list(GET fields 2 definition)
    list(GET fields 3 expected)
    set(arguments -DPROJECT_SOURCE_DIR=${source})
    if(definition)
        list(APPEND arguments "${definition}")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH ${environment}
                ${CMAKE_COMMAND} ${arguments} -P ${runner}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(result EQUAL 0 AND output MATCHES "date=([^\n]*)")
        set(got ${CMAKE_MATCH_1})
    elseif(NOT result EQUAL 0 AND output MATCHES "not YYYY-MM-DD")
        set(got refused)
    else()
        set(got "an error: ${output}")
    endif()
    if(NOT got STREQUAL expected)
        list(APPEND failures "${row}: got ${got}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message(STATUS "all ${count} release dates as expected")
