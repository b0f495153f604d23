# Writes a program's manual page, gzipped, with help2man from the program's --help and
# the extra sections of INCLUDE, named after the program's file and VERSION. With COMMANDS set (qxm), a section
# "COMMANDS IN DETAIL" follows with each command's own --help, so that the page says all
# that the program does and stays as current as its help texts.
#
#   cmake -DHELP2MAN=... -DPROGRAM=... -DVERSION=... -DNAME=... -DINCLUDE=...
#         [-DCOMMANDS=ON] -DOUTPUT=page.1.gz -P manpage.cmake
cmake_minimum_required(VERSION 3.25)

# Text to show as it is, in roff: backslashes and minus signs escaped, lines that would
# read as requests guarded.
function(roff_verbatim text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

get_filename_component(page "${OUTPUT}" NAME_WLE)
get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(include "${folder}/${page}.h2m")
file(READ "${INCLUDE}" sections)

if(COMMANDS)
    execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "\nCommands:\n(  [^\n]*\n)+" listed "${help}")
    string(REGEX MATCHALL "\n  [a-z]+ " names "${listed}")
    string(APPEND sections "\n[COMMANDS IN DETAIL]\n")
    foreach(name IN LISTS names)
        string(STRIP "${name}" name)
        execute_process(COMMAND "${PROGRAM}" ${name} --help OUTPUT_VARIABLE text
            COMMAND_ERROR_IS_FATAL ANY)
        roff_verbatim("${text}" text)
        string(APPEND sections ".SS ${name}\n.nf\n${text}.fi\n")
    endforeach()
endif()
file(WRITE "${include}" "${sections}")

execute_process(
    COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${NAME}" "--include=${include}"
            "--version-string=${VERSION}" "--output=${folder}/${page}" "${PROGRAM}"
    COMMAND_ERROR_IS_FATAL ANY)
# -n: no name or time in the gzip header, so that the same page gives the same bytes.
execute_process(COMMAND gzip -9nf "${folder}/${page}" COMMAND_ERROR_IS_FATAL ANY)
