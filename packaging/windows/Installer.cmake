# The Windows installer, made with NSIS's makensis (Debian package nsis) from
# VANTOnogpu.nsi beside this file. Included by the Windows build after its
# deliverables' targets (cmake/Platform-win32.cmake names it); every build, or
#   cmake --build build-win --target installer
# alone, writes build-win/<project>-<version>-win64-setup.exe. It carries the VST 3
# bundle, the CLAP file and the VST 2.4 DLL without their debug information (the
# AAX stand-in has no Windows host to load it) and the licences of the fonts
# compiled into them.

find_program(VANTO_MAKENSIS makensis)
if(NOT VANTO_MAKENSIS)
  message(STATUS "makensis not found (Debian package nsis): no installer target")
  return()
endif()
foreach(target VANTOnogpu_vst3 VANTOnogpu_vst2 VANTOnogpu_clap)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "The installer needs the target ${target}")
  endif()
endforeach()

set(VANTO_PUBLISHER Marlowtone)
set(VANTO_INSTALLER ${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-win64-setup.exe)
set(installer_dir ${CMAKE_BINARY_DIR}/installer)
set(payload ${installer_dir}/payload)

# The licence files by name, so that the uninstaller removes exactly those.
file(GLOB licence_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/fonts/LICENSE-*.txt)
set(licence_lines "")
foreach(file ${licence_files})
  get_filename_component(name ${file} NAME)
  string(APPEND licence_lines "  !insertmacro \${action} \"${name}\" \"\${arg}\"\n")
endforeach()
set(licence_list ${installer_dir}/licences.nsh)
file(CONFIGURE OUTPUT ${licence_list}
     CONTENT "!macro ForEachLicence action arg\n${licence_lines}!macroend\n" @ONLY)

# The VST 3 DLL sits in Contents/<architecture>/ of the bundle.
set(vst3_dll $<TARGET_FILE:VANTOnogpu_vst3>)
set(bundle_dir $<PATH:GET_PARENT_PATH,$<PATH:GET_PARENT_PATH,$<TARGET_FILE_DIR:VANTOnogpu_vst3>>>)
set(bundle_name $<PATH:GET_FILENAME,${bundle_dir}>)
set(payload_vst3_dll ${payload}/${bundle_name}/$<PATH:RELATIVE_PATH,${vst3_dll},${bundle_dir}>)

add_custom_command(OUTPUT ${VANTO_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${payload}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${bundle_dir} ${payload}/${bundle_name}
  COMMAND ${CMAKE_STRIP} ${payload_vst3_dll}
  COMMAND ${CMAKE_STRIP} -o ${payload}/$<TARGET_FILE_NAME:VANTOnogpu_vst2> $<TARGET_FILE:VANTOnogpu_vst2>
  COMMAND ${CMAKE_STRIP} -o ${payload}/$<TARGET_FILE_NAME:VANTOnogpu_clap> $<TARGET_FILE:VANTOnogpu_clap>
  COMMAND ${VANTO_MAKENSIS} -V2 -WX -NOCD
          -DPRODUCT=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${VANTO_PUBLISHER}
          -DOUT_FILE=${VANTO_INSTALLER} -DPAYLOAD=${payload} -DVST3_BUNDLE=${bundle_name}
          -DVST2_FILE=$<TARGET_FILE_NAME:VANTOnogpu_vst2>
          -DCLAP_FILE=$<TARGET_FILE_NAME:VANTOnogpu_clap>
          -DLICENCES=${CMAKE_SOURCE_DIR}/resources/fonts -DLICENCE_LIST=${licence_list}
          ${CMAKE_CURRENT_LIST_DIR}/VANTOnogpu.nsi
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/VANTOnogpu.nsi ${licence_list} ${licence_files} ${vst3_dll}
          $<TARGET_FILE:VANTOnogpu_vst2> $<TARGET_FILE:VANTOnogpu_clap>
  COMMENT "Making ${VANTO_INSTALLER}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${VANTO_INSTALLER})
