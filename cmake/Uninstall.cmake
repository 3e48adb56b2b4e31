# SPDX-License-Identifier: MIT
# `cmake --build build --target uninstall` takes away what the last `cmake --install build` put
# in place: its files, from install_manifest.txt, and the folders it had to make, which the
# install records in install_folders.txt before it writes a file (cmake/UninstallScript.cmake).
# Folders that were there before the install stay, even when they end up empty.
# Included before every other install rule, so that the record is made first.

# Where an install puts files, below the prefix; the build tree keeps the same folders below
# these, so their every subfolder is one an install may make.
set(STRIPEWELL_INSTALL_TOPS ${CMAKE_INSTALL_BINDIR} ${STRIPEWELL_HELPER_SUBDIR}
    ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_MANDIR})
install(CODE "
    set(STRIPEWELL_UNINSTALL_MODE record)
    set(STRIPEWELL_BUILD_DIR \"${PROJECT_BINARY_DIR}\")
    set(STRIPEWELL_INSTALL_TOPS \"${STRIPEWELL_INSTALL_TOPS}\")
    set(STRIPEWELL_PREFIX \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/UninstallScript.cmake\")")

add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DSTRIPEWELL_UNINSTALL_MODE=uninstall
            -DSTRIPEWELL_BUILD_DIR=${PROJECT_BINARY_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/UninstallScript.cmake
    COMMENT "Removing the installed files and the folders the install made"
    VERBATIM)
