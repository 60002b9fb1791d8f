# Writes the manual page of one of the programs from its --help text, so that
# the two never differ, and compresses it as Debian keeps manual pages.
# cmake -DPROGRAM=<path> -DVERSION=<version> -DOUT=<name.1.gz> -P manpage.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
# Backslashes and a leading dot or quote would be read as roff requests.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
get_filename_component(page ${OUT} NAME_WLE)
get_filename_component(name ${page} NAME_WLE)
string(TOUPPER ${name} title)
if(name STREQUAL "vanto-host")
  set(summary "command-line host for the VANTOnogpu VST 3, VST 2.4 and CLAP plug-ins")
  set(files ".SH FILES
Under the install prefix (\\fI/usr\\fP for the Debian package):
.TP
.I lib/vst3/VANTOnogpu.vst3
the VST 3 plug-in
.TP
.I lib/vst/VANTOnogpu-vst2.so
the VST 2.4 plug-in
.TP
.I lib/clap/VANTOnogpu.clap
the CLAP plug-in
.TP
.I lib/lv2/VANTOnogpu.lv2
the LV2 plug-in with its editor (for LV2 hosts; vanto-host does not load it)
")
elseif(name STREQUAL "vantonogpu")
  set(summary "the VANTOnogpu five-band split monitor as a JACK program")
  set(files "")
else()
  message(FATAL_ERROR "no manual page is known for ${name}")
endif()
set(page_file ${OUT}.tmp/${page})
file(WRITE ${page_file} ".TH ${title} 1 \"\" \"VANTOnogpu ${VERSION}\" \"User Commands\"
.SH NAME
${name} \\- ${summary}
.SH SYNOPSIS AND DESCRIPTION
.nf
${help}
.fi
${files}")
execute_process(COMMAND gzip -9nf ${page_file} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed: ${status}")
endif()
file(RENAME ${page_file}.gz ${OUT})
file(REMOVE_RECURSE ${OUT}.tmp)
