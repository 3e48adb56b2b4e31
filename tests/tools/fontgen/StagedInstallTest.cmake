# SPDX-License-Identifier: MIT
# A staged install (DESTDIR) puts the fonts under the stage and leaves the real prefix alone:
# fc-cache, which would index the prefix's font folder, must not run. The prefix is a scratch
# folder that already holds a font, as an earlier installation would, and fontconfig caches into
# a scratch folder, so a run of fc-cache leaves a cache file there.
# cmake -DBUILD_DIR=... -DSCRATCH=... -P StagedInstallTest.cmake

file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
set(stage ${SCRATCH}/stage)
set(cache ${SCRATCH}/cache)
set(font_folder share/fonts/stripewell)
file(MAKE_DIRECTORY ${prefix}/${font_folder} ${stage} ${cache})
file(GLOB built_fonts ${BUILD_DIR}/${font_folder}/*.ttf)
if(NOT built_fonts)
    message(FATAL_ERROR "no fonts in ${BUILD_DIR}/${font_folder}: build the fonts first")
endif()
list(GET built_fonts 0 earlier_font)
file(COPY ${earlier_font} DESTINATION ${prefix}/${font_folder})
set(config ${SCRATCH}/fonts.conf)
file(WRITE ${config} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <cachedir>${cache}</cachedir>
</fontconfig>
")

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${config} DESTDIR=${stage}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "staged install failed:\n${output}")
endif()
file(GLOB staged ${stage}${prefix}/${font_folder}/*.ttf)
list(LENGTH staged staged_count)
if(NOT staged_count EQUAL 25)
    message(FATAL_ERROR "expected the 25 fonts under the stage, found ${staged_count}:\n${output}")
endif()
file(GLOB caches ${cache}/*.cache-*)
if(caches)
    message(FATAL_ERROR "fc-cache ran on the real prefix during a staged install: ${caches}")
endif()
message(STATUS "the staged install left the prefix's fonts unindexed")
