# SPDX-License-Identifier: MIT
# The picture and font libraries, each as a target of ours that links the shared library, or its
# static archive (from the same Debian -dev package) into a program whose STRIPEWELL_STATIC
# property is on. stripewell-cli is linked wholly static: it then starts without the dynamic
# loader's work, which is most of what a single encode or export costs.
find_package(GIF REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Fontconfig REQUIRED)

# name: our target; imported: the shared library's target; then the archives a static program
# links for it, in link order.
function(stripewell_picture_library name imported)
  add_library(${name} INTERFACE)
  set(static "$<BOOL:$<TARGET_PROPERTY:STRIPEWELL_STATIC>>")
  target_include_directories(${name} SYSTEM INTERFACE
      $<TARGET_PROPERTY:${imported},INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(${name} INTERFACE "$<$<NOT:${static}>:${imported}>")
  foreach(archive IN LISTS ARGN)
    target_link_libraries(${name} INTERFACE "$<${static}:-l:lib${archive}.a>")
  endforeach()
endfunction()

stripewell_picture_library(gif_library GIF::GIF gif)
stripewell_picture_library(png_library PNG::PNG png16 z m)
stripewell_picture_library(jpeg_library JPEG::JPEG jpeg)
stripewell_picture_library(zlib_library ZLIB::ZLIB z)
stripewell_picture_library(freetype_library Freetype::Freetype
    freetype png16 z brotlidec brotlicommon m)
stripewell_picture_library(fontconfig_library Fontconfig::Fontconfig
    fontconfig expat freetype png16 z brotlidec brotlicommon m)

# Whole programs linked static: no sanitizer runtime can be linked that way.
if(STRIPEWELL_SANITIZE OR STRIPEWELL_FUZZ)
  set(_static_default OFF)
else()
  set(_static_default ON)
endif()
option(STRIPEWELL_STATIC_CLI "Link stripewell-cli statically, so that it starts faster"
       ${_static_default})

# Links the program wholly static when STRIPEWELL_STATIC_CLI is on.
function(stripewell_link_static target)
  if(STRIPEWELL_STATIC_CLI)
    set_target_properties(${target} PROPERTIES STRIPEWELL_STATIC ON)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
