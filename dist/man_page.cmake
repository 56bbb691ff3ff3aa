# Writes the man page sniper.6 from the program's own --help and --version texts, so that the
# page never drifts from the program. Run at build time with PROGRAM, OUT and DATE set.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${failed}")
endif()
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "\n.*" "" version "${version}")

# roff: a backslash is written \e, and a line may not start with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
# The first line is the name line of the page; the rest is kept as the program prints it.
# (string(FIND) rather than an anchored REGEX REPLACE, which CMake applies again at each match.)
string(FIND "${help}" "\n" eol)
string(SUBSTRING "${help}" 0 ${eol} title)
math(EXPR eol "${eol} + 1")
string(SUBSTRING "${help}" ${eol} -1 body)
string(REPLACE "sniper - " "" title "${title}")

file(WRITE ${OUT} ".TH SNIPER 6 \"${DATE}\" \"${version}\" \"Games\"
.SH NAME
sniper \\- ${title}
.SH DESCRIPTION
.nf
${body}.fi
.SH FILES
.TP
.I $XDG_CONFIG_HOME/sniper
the settings (default ~/.config/sniper)
.TP
.I $XDG_DATA_HOME/sniper
the player's progress and the event log (default ~/.local/share/sniper)
.TP
.I $XDG_STATE_HOME/sniper/sniper.log
the development log (default ~/.local/state/sniper)
.SH LICENSE
MIT, for the code and the assets; see the LICENSE file.
")
