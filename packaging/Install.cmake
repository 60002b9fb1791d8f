# Where the deliverables go. Each one names its folder under the install prefix
# (`cmake --install`, the Debian package) and, for a plug-in, its folder under
# the home folder (`scripts/user-install.sh`). The rows also go to
# install-layout.txt in the build folder, which the per-user install reads:
#   <built file or bundle> TAB <folder under the prefix> TAB <folder under $HOME, or ->

set(VANTO_INSTALL_LAYOUT ${CMAKE_BINARY_DIR}/install-layout.txt)
set_property(GLOBAL PROPERTY VANTO_INSTALL_LAYOUT_ROWS "")
# The folders an install creates for us alone (the bundles, the documents'
# folder), which the uninstall target removes with their files.
set_property(GLOBAL PROPERTY VANTO_INSTALL_OWNED_FOLDERS "")

# Directories the install creates, the package's included, get the usual modes
# whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The file name a library or executable target is written under.
function(vanto_target_file_name target out_var)
  get_target_property(type ${target} TYPE)
  get_target_property(prefix ${target} PREFIX)
  get_target_property(name ${target} OUTPUT_NAME)
  get_target_property(suffix ${target} SUFFIX)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(default_prefix "")
    set(default_suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  elseif(type STREQUAL "MODULE_LIBRARY")
    set(default_prefix "${CMAKE_SHARED_MODULE_PREFIX}")
    set(default_suffix "${CMAKE_SHARED_MODULE_SUFFIX}")
  else()
    set(default_prefix "${CMAKE_SHARED_LIBRARY_PREFIX}")
    set(default_suffix "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  endif()
  if(prefix STREQUAL "prefix-NOTFOUND")
    set(prefix "${default_prefix}")
  endif()
  if(suffix STREQUAL "suffix-NOTFOUND")
    set(suffix "${default_suffix}")
  endif()
  set(${out_var} "${prefix}${name}${suffix}" PARENT_SCOPE)
endfunction()

# vanto_install_deliverable(<target> [BUNDLE <folder under out/> [ALSO <targets>...]]
#                           DESTINATION <folder under the prefix>
#                           [USER_DESTINATION <folder under $HOME>])
# Installs the target's file into DESTINATION; with BUNDLE, installs that bundle
# folder whole into DESTINATION, the target's file (and those of the ALSO
# targets, built into the same bundle) at its place inside it. A target that
# this build does not have is left out.
function(vanto_install_deliverable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BUNDLE;DESTINATION;USER_DESTINATION" "ALSO")
  if(NOT arg_DESTINATION OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vanto_install_deliverable(${target} ${ARGN}): needs DESTINATION, no more")
  endif()
  if(NOT TARGET ${target} OR NOT VANTO_PACKAGING)
    return()
  endif()
  if(arg_BUNDLE)
    set(bundle ${VANTO_OUT_DIR}/${arg_BUNDLE})
    # The targets through their own rule (stripped for the package), the
    # bundle's other files as the build left them.
    set(excluded)
    foreach(t ${target} ${arg_ALSO})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        get_target_property(dir ${t} RUNTIME_OUTPUT_DIRECTORY)
      else()
        get_target_property(dir ${t} LIBRARY_OUTPUT_DIRECTORY)
      endif()
      file(RELATIVE_PATH inside ${bundle} ${dir})
      if(inside MATCHES "^\\.\\.")
        message(FATAL_ERROR "${t} is not written inside its bundle ${bundle}")
      endif()
      vanto_target_file_name(${t} file_name)
      list(APPEND excluded PATTERN ${file_name} EXCLUDE)
      install(TARGETS ${t} LIBRARY DESTINATION ${arg_DESTINATION}/${arg_BUNDLE}/${inside}
              RUNTIME DESTINATION ${arg_DESTINATION}/${arg_BUNDLE}/${inside})
    endforeach()
    install(DIRECTORY ${bundle} DESTINATION ${arg_DESTINATION} USE_SOURCE_PERMISSIONS
            ${excluded})
    set_property(GLOBAL APPEND PROPERTY VANTO_INSTALL_OWNED_FOLDERS
                 ${arg_DESTINATION}/${arg_BUNDLE})
    set(source ${bundle})
  else()
    install(TARGETS ${target} LIBRARY DESTINATION ${arg_DESTINATION}
            RUNTIME DESTINATION ${arg_DESTINATION})
    set(source "$<TARGET_FILE:${target}>")
  endif()
  if(NOT arg_USER_DESTINATION)
    set(arg_USER_DESTINATION "-")
  endif()
  set_property(GLOBAL APPEND PROPERTY VANTO_INSTALL_LAYOUT_ROWS
               "${source}\t${arg_DESTINATION}\t${arg_USER_DESTINATION}\n")
endfunction()

# Written once every directory has added its rows.
function(vanto_write_install_layout)
  get_property(rows GLOBAL PROPERTY VANTO_INSTALL_LAYOUT_ROWS)
  string(REPLACE ";" "" rows "${rows}")
  file(GENERATE OUTPUT ${VANTO_INSTALL_LAYOUT} CONTENT "${rows}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vanto_write_install_layout)
