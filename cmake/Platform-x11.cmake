# The Linux build: libraries from Debian's packages, the LV2 bundle and the
# standalone JACK program beside the plug-ins, every tool, the install rules
# and the Debian package.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(TINYXML REQUIRED tinyxml)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# The editor's window in the host's X11 window.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb cairo-xcb)
set(VANTO_PLATFORM_LIBRARIES PkgConfig::XCB)

# TinyXML goes into the deliverables from its static archive: a user's machine
# with a DAW has no TinyXML library. Debian's archive is compiled
# position-independent, as a shared object needs.
find_library(TINYXML_ARCHIVE NAMES libtinyxml.a HINTS ${TINYXML_LIBRARY_DIRS} REQUIRED)
add_library(tinyxml_static STATIC IMPORTED)
set_target_properties(tinyxml_static PROPERTIES IMPORTED_LOCATION ${TINYXML_ARCHIVE})
if(TINYXML_INCLUDE_DIRS)
  target_include_directories(tinyxml_static INTERFACE ${TINYXML_INCLUDE_DIRS})
endif()

set(VANTO_PLATFORM_BUILDS lv2 standalone)
file(GLOB tool_dirs CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tools/*)
set(VANTO_PLATFORM_TOOLS)
foreach(dir ${tool_dirs})
  if(EXISTS ${dir}/CMakeLists.txt)
    get_filename_component(tool ${dir} NAME)
    list(APPEND VANTO_PLATFORM_TOOLS ${tool})
  endif()
endforeach()
set(VANTO_PACKAGING ON)

set(VANTO_LIBRARY_SUFFIX .so)
set(VANTO_AAX_SUFFIX .so)
set(VANTO_VST3_ARCH_FOLDER x86_64-linux)
set(VANTO_VST3_SUFFIX .so)

# Exports only what the folder's linker version script (exports.map) lists.
function(vanto_export_only target entries_dir)
  set(map ${entries_dir}/exports.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map})
endfunction()
