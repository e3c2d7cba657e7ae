# The manual page ortavel(1), made from the program's own "--help" and "--version", so that the
# page and the help never say different things.
#   cmake -DPROGRAM=<ortavel> -DOUTPUT=<ortavel.1> -P OrtavelManPage.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE helped)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version RESULT_VARIABLE versioned)
if(NOT helped EQUAL 0 OR NOT versioned EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help or --version failed")
endif()
string(STRIP "${version}" version)

# roff: a backslash is written "\e", a minus "\-", and a line may not start with a dot.
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help: the usage line, a blank line, the summary, then "Opzioni:" with one option a line,
# then the paragraphs about the working folder.
# CMake lists drop empty elements: a blank line becomes a marker first.
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n\n" "\n<vuota>\n" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
list(GET lines 0 usage)
list(GET lines 2 summary)
string(REGEX REPLACE "^uso: " "" usage "${usage}")
roff("${usage}" usage)
roff("${summary}" summary)
set(options "")
set(description "")
set(section none)
foreach(line IN LISTS lines)
  if(line STREQUAL "Opzioni:")
    set(section options)
  elseif(section STREQUAL "options" AND line MATCHES "^  (-[^ ]+( [A-Z]+)?) +(.*)$")
    roff("${CMAKE_MATCH_1}" option)
    roff("${CMAKE_MATCH_3}" meaning)
    string(APPEND options ".TP\n.B ${option}\n${meaning}\n")
  elseif(section STREQUAL "options" AND line STREQUAL "<vuota>")
    set(section description)
  elseif(section STREQUAL "description" AND NOT line STREQUAL "")
    roff("${line}" line)
    string(APPEND description "${line}\n")
  endif()
endforeach()

file(WRITE ${OUTPUT}
     ".TH ORTAVEL 1 \"\" \"${version}\" \"Comandi utente\"\n"
     ".SH NOME\nortavel \\- ${summary}\n"
     ".SH SINTASSI\n.B ${usage}\n"
     ".SH DESCRIZIONE\n${description}"
     ".SH OPZIONI\n${options}"
     ".SH VEDERE ANCHE\n"
     "La guida dell'operatore, dal menu Aiuto del programma o in\n"
     ".IR /usr/share/ortavel/help/index.html .\n")
