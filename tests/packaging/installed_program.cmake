# The program as a package installs it: "cmake --install" of the build into a fresh prefix;
# every file lands where the desktop and the program look for it, and the installed program,
# run headless, finds its guide under share/ortavel, as one in /usr/bin finds /usr/share/ortavel.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to install into> -P installed_program.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

set(expected
    bin/ortavel
    bin/ortavel-sim-centralina
    bin/ortavel-sim-lettore
    bin/ortavel-sim-colore
    bin/ortavel-dati-demo
    share/ortavel/help/index.html
    share/ortavel/demo/ov7.ini
    share/applications/ortavel.desktop
    share/icons/hicolor/scalable/apps/ortavel.svg
    share/icons/hicolor/48x48/apps/ortavel.png
    share/icons/hicolor/128x128/apps/ortavel.png
    share/icons/hicolor/256x256/apps/ortavel.png
    share/doc/ortavel/README.md
    share/doc/ortavel/ARCHITECTURE.md
    share/doc/ortavel/copyright
    share/doc/ortavel/changelog.gz
    share/doc/ortavel-simulatori/copyright
    share/man/man1/ortavel.1.gz)
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Every picture the installed guide shows is installed beside it, and no other.
file(READ ${PREFIX}/share/ortavel/help/index.html guide_page)
string(REGEX MATCHALL "src=\"images/[^\"]+\"" pictures "${guide_page}")
if(NOT pictures)
  message(FATAL_ERROR "the installed guide shows no pictures")
endif()
set(shown)
foreach(picture IN LISTS pictures)
  string(REGEX REPLACE "^src=\"(.*)\"$" "\\1" picture "${picture}")
  if(NOT EXISTS ${PREFIX}/share/ortavel/help/${picture})
    message(FATAL_ERROR "not installed: share/ortavel/help/${picture}")
  endif()
  list(APPEND shown ${picture})
endforeach()
file(GLOB installed RELATIVE ${PREFIX}/share/ortavel/help ${PREFIX}/share/ortavel/help/images/*)
list(REMOVE_ITEM installed ${shown})
if(installed)
  message(FATAL_ERROR "installed but not shown by the guide: ${installed}")
endif()

# The manual page says what "--help" says, in roff.
execute_process(COMMAND gzip -dc ${PREFIX}/share/man/man1/ortavel.1.gz OUTPUT_VARIABLE manual)
foreach(part ".TH ORTAVEL 1" ".SH OPZIONI" ".B \\-\\-workdir CARTELLA" "~/.local/share/ortavel"
             "lm3.log")
  string(FIND "${manual}" "${part}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the manual page lacks \"${part}\":\n${manual}")
  endif()
endforeach()

# A working folder whose settings keep the program off real devices and the network.
set(work ${PREFIX}/work)
file(WRITE ${work}/ov7.ini
     "[piattaforma]\r\ncom1=${work}/no-port\r\nindirizzo_risveglio=127.0.0.1\r\n"
     "porta_remoto=0\r\nindirizzo_remoto=127.0.0.1\r\n[colore]\r\nip=127.0.0.1\r\n")
file(WRITE ${PREFIX}/input "menu Aiuto/Aiuto\nexit\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ORTAVEL_LOCK=${PREFIX}/ortavel.lock
                        ${PREFIX}/bin/ortavel --headless --workdir ${work}
                INPUT_FILE ${PREFIX}/input OUTPUT_VARIABLE output RESULT_VARIABLE ended
                TIMEOUT 60)
set(guide "INFO Guida: ${PREFIX}/share/ortavel/help/index.html\n")
string(FIND "${output}" "${guide}" found)
if(NOT ended EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "the installed program ended with ${ended}, expected\n${guide}in:\n${output}")
endif()
