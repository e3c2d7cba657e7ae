# Sources are gathered by folder: each subsystem folder holds core files, and its ui/
# subfolder holds the only files that may include Qt.
# Listed from the ground up, as docs/ARCHITECTURE.md orders the floors.
set(ORTAVEL_SUBSYSTEMS base platform operator config link archive lotdb access programs reports supervision
                       notes traceability diagnostics colour remote service workstation)

function(ortavel_core_sources out)
  set(sources)
  foreach(subsystem IN LISTS ORTAVEL_SUBSYSTEMS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${subsystem}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(ortavel_ui_sources out)
  set(sources)
  foreach(subsystem IN LISTS ORTAVEL_SUBSYSTEMS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${subsystem}/ui/*.cpp
         ${CMAKE_SOURCE_DIR}/src/${subsystem}/ui/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
