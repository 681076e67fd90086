# Writes the program's manual page from its own --help, so the two never disagree, compressed as
# Debian installs manual pages (gzip -9, no name or time stamp inside).
#   cmake -DPROGRAM=path/to/orbfuse -DVERSION=0.1 -DOUT=orbfuse.6.gz -P ManPage.cmake
cmake_policy(SET CMP0007 NEW)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# Roff: a backslash is an escape, a minus is \-, and a line may not begin with a dot.
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Lines become list items; a semicolon in the text must not split one.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
list(GET lines 0 summary)
set(options "")
set(in_options FALSE)
set(item "")
set(text "")
macro(flush)
  if(item)
    roff("${item}" item_roff)
    roff("${text}" text_roff)
    string(APPEND options ".TP\n.B ${item_roff}\n${text_roff}\n")
  endif()
  set(item "")
  set(text "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^Options:")
    set(in_options TRUE)
  elseif(in_options AND line MATCHES "^  +(-[^ ].*)$")
    # An option, its argument and its text, at least two spaces apart; a condition such as
    # "Needs: --bot" rides on the option's side.
    flush()
    string(REGEX MATCH "^ +(.*[^ ])  +([^ ].*)$" split "${line}")
    if(split)
      set(item "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_2}")
    else()
      string(STRIP "${line}" item)
    endif()
    if(item MATCHES "^(.*[^ ]) +Needs: (.*)$")
      set(item "${CMAKE_MATCH_1}")
      set(needs "${CMAKE_MATCH_2}")
      string(STRIP "(with ${needs}) ${text}" text)
    endif()
  elseif(in_options AND line MATCHES "^ +([^ ].*)$")
    string(APPEND text " ${CMAKE_MATCH_1}")
    string(STRIP "${text}" text)
  endif()
endforeach()
flush()
string(REPLACE "${semicolon}" ";" options "${options}")
string(REPLACE "${semicolon}" ";" summary "${summary}")
roff("${summary}" summary_roff)

set(page ".TH ORBFUSE 6 \"\" \"orbfuse ${VERSION}\" \"Games\"
.SH NAME
orbfuse \\- casual physics puzzle game with numbered spheres that fuse
.SH SYNOPSIS
.B orbfuse
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
${summary_roff}
.PP
Numbered spheres (2, 4, 8, 16 and so on) drop into a walled tray; two equal spheres that touch
fuse into one with twice the number, up to 4096. Drag to aim the waiting sphere and let go to
drop it. The round is lost when the top of the tray is too crowded for the next sphere.
.SH OPTIONS
${options}.SH FILES
.TP
.I ~/.local/share/OrbFuse/OrbFuse/
The saved profile and board, preferences and analytics reports (see \\fB\\-\\-data\\-dir\\fR).
.TP
.I /usr/share/orbfuse/assets/
The game's assets (see \\fB\\-\\-assets\\fR).
.SH EXIT STATUS
0 after a normal end, 1 when the game cannot start or a summary or screenshot cannot be written,
2 for an option it cannot take.
")

get_filename_component(dir "${OUT}" DIRECTORY)
get_filename_component(name "${OUT}" NAME_WLE)
file(WRITE "${dir}/${name}" "${page}")
execute_process(COMMAND gzip -9nf "${dir}/${name}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${dir}/${name} failed (${status})")
endif()
