# Writes the package's machine-readable copyright file: the game's own paragraph and the font's,
# whose licence text is taken from the copyright file of the Debian package the font comes
# from, as it is on the build machine.
#   cmake -DTEMPLATE=copyright.in -DLICENCE=game-licence.txt -DFONT_LICENCE=/usr/share/doc/...
#         -DOUTPUT=copyright -P Copyright.cmake

# A licence text as a field's continuation lines: each line indented by a space, an empty line
# as a lone full stop.
function(as_continuation input result)
    file(STRINGS ${input} lines)
    set(text "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" stripped)
        if(stripped STREQUAL "")
            string(APPEND text " .\n")
        else()
            string(REGEX REPLACE "^[ \t]+" "" line "${line}")
            string(REGEX REPLACE "[ \t]+$" "" line "${line}")
            string(APPEND text " ${line}\n")
        endif()
    endforeach()
    string(REGEX REPLACE "\n$" "" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The game's licence: its first line names it, the rest is its text.
file(STRINGS ${LICENCE} licence_lines)
list(GET licence_lines 0 UMBRA_LICENSE_NAME)
list(REMOVE_AT licence_lines 0)
list(JOIN licence_lines "\n" licence)
file(WRITE ${OUTPUT}.licence "${licence}\n")
as_continuation(${OUTPUT}.licence UMBRA_LICENSE_TEXT)
file(REMOVE ${OUTPUT}.licence)

# The font's: what its package says under "License:", up to the end.
file(READ ${FONT_LICENCE} font)
string(FIND "${font}" "\nLicense:" start)
if(start LESS 0)
    message(FATAL_ERROR "${FONT_LICENCE} has no License: field")
endif()
math(EXPR start "${start} + 9")
string(SUBSTRING "${font}" ${start} -1 font)
file(WRITE ${OUTPUT}.font "${font}")
as_continuation(${OUTPUT}.font UMBRA_FONT_LICENSE_TEXT)
file(REMOVE ${OUTPUT}.font)
string(REGEX REPLACE "^ \\.\n" "" UMBRA_FONT_LICENSE_TEXT "${UMBRA_FONT_LICENSE_TEXT}")

configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
